/*
 * Formats printout page numbers as three zero-padded digits, so page 7 becomes "007".
 */
#include "inquiry/print_support.h"

namespace px::inquiry {

QString page_number(int page) { return QString("%1").arg(page, 3, 10, QChar('0')); }

}  // namespace px::inquiry
