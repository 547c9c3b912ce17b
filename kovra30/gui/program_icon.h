// The program's icon: a small fish, drawn at every size the windows ask for.
#pragma once

#include <QIcon>

namespace kovra {

QIcon program_icon();

}  // namespace kovra
