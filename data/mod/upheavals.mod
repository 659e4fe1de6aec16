# The upheavals mod: the sample world with a rich overseas port for pirates to seek and its
# people to rise in (Eastmarch, Ossmeria's across the sea, with a few peaceful natives) and a
# young colony whose fierce natives may rise (Kelwood, settled by Ossmeria, Kelvar's claim only).
# Ossmeria keeps the star-watchers' faith over provinces of the dawn faith. Its histories
# replace the base game's of the same names.
name = "UPHEAVALS_MOD"
extend = "history"
