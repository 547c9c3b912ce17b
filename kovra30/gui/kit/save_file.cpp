#include "save_file.h"

#include <QSaveFile>
#include <cerrno>

namespace kovra::kit {

bool commit_whole(QSaveFile& file, QString* why) {
    errno = 0;
    if (file.flush() && file.error() == QFileDevice::NoError && file.commit()) return true;
    // The system's reason where the write that failed left one: the file's own error text
    // for a failed flush is mostly "Unknown error".
    const int error = errno;
    if (why) *why = error != 0 ? qt_error_string(error) : file.errorString();
    return false;
}

}  // namespace kovra::kit
