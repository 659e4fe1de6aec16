# The upheavals mod: the sample world with a rich overseas port for pirates to seek (Eastmarch,
# Vardemark's across the sea, with a few peaceful natives) and a young colony whose fierce
# natives may rise (Kelwood, settled by Vardemark, Kelvar's claim only). Its province histories
# replace the base game's of the same names.
name = "UPHEAVALS_MOD"
extend = "history"
