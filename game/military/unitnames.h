#pragma once
// The ordinal suffix of regiment, army and navy numbers: the key ("TH", "ST", "ND", "RD") that
// the localisation words. 11, 12 and 13 take "TH"; any other number goes by its last digit.

char const* OrdinalSuffixKey(int number);
