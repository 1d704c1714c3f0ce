#pragma once
// The program's title and window caption; QTr for the wizard's texts comes along.
#include <QString>

#include "qtkit/QtText.h"

namespace zel::wiz {

QString ProgramTitle();  // "Tamarex"
// "Tamarex 4.13.0.594 (64-bit)", with " [X5]" in X5 mode.
QString MainCaption(bool x5Mode);

}  // namespace zel::wiz
