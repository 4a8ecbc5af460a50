// What the inquiry printouts share: the page number's form (today's date is
// the kit's print_date).
#pragma once

#include <QString>

namespace px::inquiry {

// The page number with leading zeros to three digits.
QString page_number(int page);

}  // namespace px::inquiry
