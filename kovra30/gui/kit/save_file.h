// Files written whole or not at all, through QSaveFile.
#pragma once

#include <QString>

class QSaveFile;

namespace kovra::kit {

// Gives the file its name when everything written reached it. Otherwise returns false with
// the reason in `why`, when given, and what was written is dropped when the file object
// goes, leaving an older file of that name as it was. (QSaveFile's own commit misses a
// failure of the last write from its buffer, which it makes on closing, such as a disk
// that fills then, and would put a cut-off file in place.)
bool commit_whole(QSaveFile& file, QString* why = nullptr);

}  // namespace kovra::kit
