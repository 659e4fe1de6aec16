#pragma once
// Whether a sea is no lake, as CProvinceTemplate::IsLake answers, for the king's search of a sea
// to explore: it walks every sea of the map each time, and a lake's answer walks the templates
// of the sea's neighbours. Each answer is kept with the template it was read from and read
// again for another template and after any change of an adjacency or a lake mark (the
// templates' adjacency version).

class CProvinceTemplate;

bool IsOpenSea(int id, CProvinceTemplate const& shape);
