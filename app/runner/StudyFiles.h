// vorten-run: the files a run or a study reads and writes, checked before anything runs
// so that no output lands on an input or on another deck's output.
//
// Paths are compared by where they lead, not by how they are spelled: a deck's run files
// are compared with their folder's symbolic links resolved (the engine replaces a link
// standing at a run file's name, it never writes through it); a summary or a workbook is
// compared with its own links followed too, as the safe-file writer follows them; a deck
// is protected both at its name and at the file its links lead to.
#pragma once

#include <string>
#include <vector>

namespace vorten::runner {

/// The decks of a study as they will run, and what stops it from running.
struct TStudyFiles {
  std::vector<std::string> Decks;     ///< each deck once, in the order first given
  std::vector<std::string> Repeated;  ///< decks given more than once, each named once
  std::string Refusal;                ///< why the study cannot run (without "vorten-run: "); empty when it can
};

/// Checks a study's files: every deck runs once; two decks whose run files (or workbooks
/// with workbookEach) coincide, an output that is a deck or the list file, and a summary
/// or a capacity table that is named like a project file or would overwrite a deck, the
/// list file, a run file or a workbook of the study are refused, as are a capacity table
/// at the summary's place and both tables on standard output. "-" (standard output) and ""
/// (none) are never refused on their own.
/// With csvEach the result CSV files beside every deck (ResultCsv.h) are outputs too.
TStudyFiles CheckStudyFiles(const std::vector<std::string>& decks, const std::vector<std::string>& listFiles,
                            const std::string& summary, bool workbookEach, const std::string& capacity = {},
                            bool csvEach = false);

/// Why an output of a single run (what: "workbook", "CSV file") cannot be written where it
/// is named (it would overwrite the deck or a file of the run), or empty.
std::string OutputRefusal(const std::string& what, const std::string& file, const std::string& deck);

/// OutputRefusal of the workbook.
std::string WorkbookRefusal(const std::string& book, const std::string& deck);

/// The name stands for standard output: "-", or a name of the file (or pipe) standard
/// output is, such as /dev/stdout.
bool IsStandardOutput(const std::string& fileName);

/// The deck paths of a list file: one per line, the line's bytes exactly as they stand
/// (a CR before the line feed is dropped, empty lines are skipped). Raises EInOutError
/// when the list is not a regular file, cannot be read or holds a zero byte.
std::vector<std::string> ReadDeckList(const std::string& listFile);

}  // namespace vorten::runner
