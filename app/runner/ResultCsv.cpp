// vorten-run: a run's results as tidy CSV files (see ResultCsv.h).
#include "app/runner/ResultCsv.h"

#include <exception>
#include <utility>

#include "app/run/ExitCodes.h"
#include "app/run/ResultChecks.h"
#include "base/Errors.h"
#include "base/FileName.h"
#include "base/NumberFormat.h"
#include "base/SafeFile.h"
#include "base/Units.h"
#include "base/WordReader.h"
#include "engine/include/vorten/run_control.h"
#include "plots/ResultLoading.h"

namespace vorten::runner {
namespace {

// The names of the files written under the caller's prefix. ResultCsvFiles and the tables in
// WriteResultCsv both list them.
constexpr const char* kLoadSettlement = "load-settlement.csv";
constexpr const char* kLoadDistribution = "load-distribution.csv";
constexpr const char* kDisplacementDistribution = "displacement-distribution.csv";
constexpr const char* kSoilSettlement = "soil-settlement.csv";
constexpr const char* kTzCurves = "tz-curves.csv";
constexpr const char* kQwCurve = "qw-curve.csv";

// Every digit of a single-precision value, as the study's summary writes them.
constexpr int kDigits = 9;

std::string Number(long double value) { return FormatGeneral(value, kDigits); }

// The sections of the plot-data file, kept as the values come; the distributions wait for
// the tip movements they belong to, which follow them in the file.
class TCsvSections final : public TPlotDataSections {
public:
  struct TCurvePoint {
    long double A = 0, B = 0;
  };
  struct TTzCurve {
    long double Depth = 0;
    std::vector<TCurvePoint> Points;  // (z, t)
  };
  struct TDistributionPoint {
    long double Depth = 0, Load = 0, Movement = 0;
  };

  std::vector<TTzCurve> TzCurves;
  std::vector<TCurvePoint> QwPoints;  // (w, Q)
  int Increments = 0;
  std::vector<TDistributionPoint> Points;  // distribution after distribution

  // The file gives each point as t, then z. The temporary keeps t so the point can be stored as
  // (z, t), the column order of tz-curves.csv.
  void TZCurve(TWordReader& reader, int, int points) override {
    TTzCurve curve;
    curve.Depth = reader.ReadFloat();
    for (int j = 0; j < points; ++j) {
      const long double t = reader.ReadFloat();
      curve.Points.push_back({reader.ReadFloat(), t});
    }
    TzCurves.push_back(std::move(curve));
  }
  // The file gives Q, then w. The point is stored as (w, Q) to match the columns of qw-curve.csv.
  void QwCurve(TWordReader& reader, int points) override {
    for (int j = 0; j < points; ++j) {
      const long double q = reader.ReadFloat();
      QwPoints.push_back({reader.ReadFloat(), q});
    }
  }
  // The product is taken in long long so that it cannot overflow int. For example, 3 distributions
  // of 50 increments give 150 points, one distribution for each run of 50. The last argument is
  // not used.
  void Distributions(TWordReader& reader, int distributions, int increments, int) override {
    Increments = increments;
    for (long long k = 0; k < static_cast<long long>(distributions) * increments; ++k) {
      TDistributionPoint p;
      p.Depth = reader.ReadFloat();
      p.Load = reader.ReadFloat();
      p.Movement = reader.ReadFloat();
      Points.push_back(p);
    }
  }
};

// Fields are joined as they stand, without quoting. Each field written here is a number or a fixed
// name with no comma in it.
void Line(std::string& csv, std::initializer_list<std::string> fields) {
  bool first = true;
  for (const std::string& field : fields) {
    if (!first) csv += ',';
    csv += field;
    first = false;
  }
  csv += kLineEnd;
}

}  // namespace

// The soil-settlement file is listed only for down-drag, and it goes between the distributions and
// the curves.
std::vector<std::string> ResultCsvFiles(bool downdrag) {
  std::vector<std::string> files{kLoadSettlement, kLoadDistribution, kDisplacementDistribution};
  if (downdrag) files.push_back(kSoilSettlement);
  files.insert(files.end(), {kTzCurves, kQwCurve});
  return files;
}

// Asks for the down-drag list, so the result names every file a run may write, whether or not the
// deck uses down-drag.
std::vector<std::string> ResultCsvPaths(const std::string& prefix) {
  std::vector<std::string> paths;
  for (const std::string& file : ResultCsvFiles(true)) paths.push_back(prefix + file);
  return paths;
}

int WriteResultCsv(const std::string& deck, const std::string& prefix, std::string& why) {
  TReviewProject project;
  // The deck is read only for its soil-settlement profile, which decides both down-drag and the
  // soil rows.
  if (!ReadReviewProject(deck, project, why)) {
    why = "the deck cannot be read as a project: " + why;
    return kExitDataError;
  }
  TLoadSettlementSummary summary;
  TCsvSections file;
  try {
    // The plot data is read from the deck's name with the extension changed to .vt4p.
    TWordReader reader(ChangeFileExt(deck, ".vt4p"));
    ReadPlotDataSections(reader, summary, file);
  } catch (const std::exception& e) {  // the reader's EInOutError, or no memory
    why = std::string("the plot data cannot be read: ") + e.what();
    return kExitDataError;
  }

  // The unit labels follow the plot-data file's unit flag, not the project's.
  const bool english = summary.Units == kUnitsEnglish;
  const std::string force = english ? " (lb)" : " (kN)";
  const std::string length = english ? " (in)" : " (m)";
  const std::string stress = english ? " (psi)" : " (kPa)";
  const bool downdrag = !project.Settlement.empty();

  std::string settlementCurve;
  Line(settlementCurve,
       {"curve", "index", "head load" + force, "head movement" + length, "tip movement" + length, "tip load" + force});
  // The two loadings each get their own rows, and each is numbered from 1.
  for (const auto& [loading, records] :
       {std::pair{"tip movement", &summary.TipMovements}, std::pair{"head load", &summary.HeadLoads}}) {
    int index = 0;
    for (const TLoadSettlementRecord& r : *records)
      Line(settlementCurve, {loading, std::to_string(++index), Number(r.HeadLoad), Number(r.HeadMovement),
                             Number(r.TipMovement), Number(r.TipLoad)});
  }

  std::string load, displacement, soil;
  Line(load, {"curve", "tip movement" + length, "depth" + length, "load" + force});
  Line(displacement, {"curve", "tip movement" + length, "depth" + length, "movement" + length});
  soil = displacement;
  const std::size_t increments = static_cast<std::size_t>(file.Increments);
  // The increments > 0 guard keeps k / increments from dividing by zero. With 50 increments, point
  // 120 belongs to curve index 2, "tip movement 3". Its tip column is left empty when the summary
  // holds fewer tip movements than that.
  for (std::size_t k = 0; increments > 0 && k < file.Points.size(); ++k) {
    const std::size_t curve = k / increments;
    const std::string name = "tip movement " + std::to_string(curve + 1);
    const std::string tip = curve < summary.TipMovements.size() ? Number(summary.TipMovements[curve].TipMovement) : "";
    const TCsvSections::TDistributionPoint& p = file.Points[k];
    Line(load, {name, tip, Number(p.Depth), Number(p.Load)});
    Line(displacement, {name, tip, Number(p.Depth), Number(p.Movement)});
  }
  // The copy is taken after the loop, so the soil file holds every displacement distribution and
  // then the soil profile. The soil rows have an empty tip column and share the depth and movement
  // columns.
  if (downdrag) {
    soil = displacement;
    for (const auto& [depth, settlement] : project.Settlement)
      Line(soil, {"soil settlement", "", Number(depth), Number(settlement)});
  }

  std::string tz;
  Line(tz, {"curve", "depth" + length, "z" + length, "t" + stress});
  // Each row repeats its curve's depth, and the curves are numbered from 1 in file order.
  for (std::size_t k = 0; k < file.TzCurves.size(); ++k)
    for (const TCsvSections::TCurvePoint& p : file.TzCurves[k].Points)
      Line(tz, {"t-z curve " + std::to_string(k + 1), Number(file.TzCurves[k].Depth), Number(p.A), Number(p.B)});

  std::string qw;
  Line(qw, {"curve", "tip movement" + length, "tip load" + force});
  for (const TCsvSections::TCurvePoint& p : file.QwPoints) Line(qw, {"Q-w curve", Number(p.A), Number(p.B)});

  const std::pair<const char*, const std::string*> tables[] = {{kLoadSettlement, &settlementCurve},
                                                               {kLoadDistribution, &load},
                                                               {kDisplacementDistribution, &displacement},
                                                               {kSoilSettlement, &soil},
                                                               {kTzCurves, &tz},
                                                               {kQwCurve, &qw}};
  for (const auto& [name, text] : tables) {
    // Without down-drag, no soil-settlement file is written, which agrees with
    // ResultCsvFiles(false).
    if (!downdrag && name == std::string(kSoilSettlement)) continue;
    try {
      // Writing stops at the first failure. Files already written before it stay in place.
      WriteFileReplacing(prefix + name, *text);
    } catch (const EVortenError& e) {
      why = e.what();
      return kExitCannotWrite;
    }
  }
  return 0;
}

}  // namespace vorten::runner
