// The project data model: a new project, the derived switches and the unit system.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/project/ProgramData.h"
#include "tables/ProjectTables.h"
#include "tests/support/ProjectTestSupport.h"
#include "tests/support/RowName.h"

namespace vorten::test {
namespace {

// Building a TProgramData resets the shared tables to a new project. It runs the hooks in this
// order: close the child windows, report units 1, then clear the changed mark. The tables are
// first left with extra rows, S.I. units and a changed flag, so that the reset can be seen.
TEST_F(ProjectTest, NewProjectHasItsNewProjectValues) {
  // Leave the tables as an edited project would: more rows, S.I., changed.
  Tables().TblTipMove->SetRowCount(7);
  Tables().D2->SetRowCount(4);
  Tables().TblAE2->SetUnits(kUnitsSI);
  Tables().TblQwcurve2->SetChanged(true);

  std::vector<std::string> calls;
  TProgramDataHooks hooks;
  hooks.CloseChildWindows = [&] { calls.push_back("close"); };
  hooks.UnitsChanged = [&](int units) { calls.push_back("units " + std::to_string(units)); };
  hooks.ClearDataChanged = [&] { calls.push_back("clear"); };
  TProgramData data(Tables(), hooks);

  // The order matters to the caller: child windows close before the units are reported, and the
  // changed mark is cleared last.
  EXPECT_EQ(calls, (std::vector<std::string>{"close", "units 1", "clear"}));
  EXPECT_EQ(data.FileName, "NewVORTEN.vt4d");
  // Everything a new project holds, as its saved deck says it.
  TempDir dir;
  // Saving to a temporary path lets the whole new-project state be compared byte for byte with the
  // stored deck.
  data.FileName = (dir / "new.vt4d").string();
  data.Save();
  EXPECT_EQ(ReadFile(dir / "new.vt4d"), ReadFile(DataFile("new_project.vt4d")));
  // After the reset, every table holds its minimum number of rows, is in English units and is not
  // marked as changed.
  for (const TGridTable* table : Tables().Tables()) {
    EXPECT_EQ(table->RowCount(), table->MinRows()) << table->Caption();
    EXPECT_EQ(table->Units(), kUnitsEnglish) << table->Caption();
    EXPECT_FALSE(table->Changed()) << table->Caption();
  }
  // The rows are fresh default rows: a soil layer of the first type with its own data.
  EXPECT_EQ(Tables().D2->GetIntValue(0, 0), 1);
  EXPECT_EQ(Tables().LayerData(0)->Caption(), "Clay Layer Data");
  // The t-z factor in row 1, column 1 of a new project is 1.
  EXPECT_EQ(Tables().TblTZFactors2->GetFloatValue(1, 1), 1);
}

// One row of the switch table: the two user-curve switches and the three codes that
// UpdateMethodCodes must derive from them.
struct MethodCase {
  bool UserTz, UserQw;
  int METHODTZ, METHODQW, METHOD;
};

class MethodCodesTest : public ProjectTest, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(MethodCodesTest, FollowTheTwoCurveSwitches) {
  TProgramData data(Tables());
  data.UserTz = GetParam().UserTz;
  data.UserQw = GetParam().UserQw;
  data.UpdateMethodCodes();
  EXPECT_EQ(data.METHODTZ, GetParam().METHODTZ);
  EXPECT_EQ(data.METHODQW, GetParam().METHODQW);
  EXPECT_EQ(data.METHOD, GetParam().METHOD);
}

// METHODTZ and METHODQW are 2 when the matching curve is the user's, and 1 otherwise. METHOD is 1
// only when both curves are the user's, and 2 in every other case.
INSTANTIATE_TEST_SUITE_P(Switches, MethodCodesTest,
                         ::testing::Values(MethodCase{false, false, 1, 1, 2}, MethodCase{true, false, 2, 1, 2},
                                           MethodCase{false, true, 1, 2, 2}, MethodCase{true, true, 2, 2, 1}));

// Nloadmethod picks the load list: 0 sets neither switch, 1 sets Ntipmove (tip movements) and 2
// sets Ntopload (head loads).
TEST_F(ProjectTest, LoadSwitchesFollowTheMethodOfLoading) {
  TProgramData data(Tables());
  const int expected[][2] = {{0, 0}, {1, 0}, {0, 1}};
  for (int method = 0; method < 3; ++method) {
    data.Nloadmethod = method;
    data.UpdateLoadSwitches();
    EXPECT_EQ(data.Ntipmove, expected[method][0]) << method;
    EXPECT_EQ(data.Ntopload, expected[method][1]) << method;
  }
}

// A project with a value in every converted field and a cell in tables of every unit.
class UnitsTest : public ProjectTest {
protected:
  // Gives each kind of converted value a non-zero English value. Lengths are in inches and forces
  // in pounds. The factors and NINC carry no unit and must survive a conversion unchanged.
  UnitsTest() : fData(Tables()) {
    fData.PLength = 480;
    fData.HeadCoord = 24;
    fData.OD = 18;
    fData.Tiparea = 254.47L;
    fData.Tolerance = 0.0001L;
    fData.QFactor = 1.2L;
    fData.wFactor = 0.8L;
    fData.NINC = 20;
    Tables().TblAE2->SetFloatValue(0, 1, 480);                                  // L
    Tables().TblAE2->SetFloatValue(1, 1, 7.97e8L);                              // F
    Tables().TblTZFactors2->SetFloatValue(1, 0, 0.7L);                          // no unit
    Tables().LayerData(0)->SetFloatValue(layer_data::kUnitWeight, 0, 0.0208L);  // F/L^3
    Tables().TblTopload->SetFloatValue(0, 0, 50000);                            // F, plain table
  }
  // The values in a fixed order, so that two snapshots can be compared element by element.
  std::vector<long double> Values() const {
    return {fData.PLength,
            fData.HeadCoord,
            fData.OD,
            fData.Tiparea,
            fData.Tolerance,
            fData.QFactor,
            fData.wFactor,
            Tables().TblAE2->GetFloatValue(0, 1),
            Tables().TblAE2->GetFloatValue(1, 1),
            Tables().TblTZFactors2->GetFloatValue(1, 0),
            Tables().LayerData(0)->GetFloatValue(layer_data::kUnitWeight, 0),
            Tables().TblTopload->GetFloatValue(0, 0)};
  }
  TProjectTables& Tables() const { return *fTables; }
  TProgramData fData;
};

// Going to S.I. divides lengths by 39.37007874 in/m, areas by its square, and forces by
// 224.8089237 lb/kN. A force per volume is multiplied by the cube of the length factor and divided
// by the force factor. For example, a length of 480 in becomes 12.192 m, and 7.97e8 lb becomes
// about 3.545e6 kN.
TEST_F(UnitsTest, SwitchingToSIConvertsFieldsAndEveryTable) {
  fData.SetUnits(kUnitsSI);
  EXPECT_EQ(fData.fUnits, kUnitsSI);
  EXPECT_NEAR(static_cast<double>(fData.PLength), 480 / 39.37007874, 1e-12);
  EXPECT_NEAR(static_cast<double>(fData.HeadCoord), 24 / 39.37007874, 1e-12);
  EXPECT_NEAR(static_cast<double>(fData.Tiparea), 254.47 / (39.37007874 * 39.37007874), 1e-12);
  // The tolerance is converted as a length, so it shrinks by the same factor as the pile length.
  EXPECT_NEAR(static_cast<double>(fData.Tolerance), 0.0001 / 39.37007874, 1e-18);
  EXPECT_EQ(fData.QFactor, 1.2L);
  EXPECT_EQ(fData.wFactor, 0.8L);
  EXPECT_EQ(fData.NINC, 20);
  // Every table changes its unit system, including tables such as the t-z factors whose values
  // stay the same.
  for (const TGridTable* table : Tables().Tables()) EXPECT_EQ(table->Units(), kUnitsSI) << table->Caption();
  EXPECT_EQ(Tables().LayerData(0)->Units(), kUnitsSI);
  EXPECT_NEAR(static_cast<double>(Tables().TblAE2->GetFloatValue(1, 1)), 7.97e8 / 224.8089237, 1e-3);
  EXPECT_NEAR(static_cast<double>(Tables().TblTopload->GetFloatValue(0, 0)), 50000 / 224.8089237, 1e-9);
  EXPECT_NEAR(static_cast<double>(Tables().LayerData(0)->GetFloatValue(layer_data::kUnitWeight, 0)),
              0.0208 * std::pow(39.37007874, 3) / 224.8089237, 1e-9);
  EXPECT_EQ(Tables().TblTZFactors2->GetFloatValue(1, 0), 0.7L);
}

// A round trip from English to S.I. and back must restore each value to within one part in 1e15 of
// its magnitude.
TEST_F(UnitsTest, SIAndBackRestoresEveryValue) {
  const std::vector<long double> before = Values();
  fData.SetUnits(kUnitsSI);
  fData.SetUnits(kUnitsEnglish);
  const std::vector<long double> after = Values();
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_NEAR(static_cast<double>(after[i]), static_cast<double>(before[i]),
                std::fabs(static_cast<double>(before[i])) * 1e-15)
        << i;
}

// Setting the system already in force changes nothing. Out-of-range codes are clamped: 0 ends as
// English and 7 as S.I. Setting S.I. again after the clamp leaves the converted values exactly as
// they were.
TEST_F(UnitsTest, TheSystemInForceChangesNothingAndOutOfRangeIsClamped) {
  const std::vector<long double> before = Values();
  fData.SetUnits(kUnitsEnglish);
  fData.SetUnits(0);
  EXPECT_EQ(Values(), before);
  EXPECT_EQ(fData.fUnits, kUnitsEnglish);

  fData.SetUnits(7);  // clamped to S.I.
  EXPECT_EQ(fData.fUnits, kUnitsSI);
  const std::vector<long double> si = Values();
  fData.SetUnits(kUnitsSI);
  EXPECT_EQ(Values(), si);
}

// CompanionFileName swaps the last extension of the file name for .gwi, whatever its case. It adds
// .gwi when the name has no extension, and ignores a dot that belongs to a folder name.
TEST(CompanionFile, ReplacesTheExtension) {
  EXPECT_EQ(TProgramData::CompanionFileName("/a/b/pile.vt4d"), "/a/b/pile.gwi");
  EXPECT_EQ(TProgramData::CompanionFileName("/a/b.c/pile"), "/a/b.c/pile.gwi");
  EXPECT_EQ(TProgramData::CompanionFileName("old.VTD"), "old.gwi");
}

}  // namespace
}  // namespace vorten::test
