# The sample mod: its own events replace the base game's, and its localisation table is
# read after the base tables, so its keys win where both define one.
name = "SAMPLE_MOD"
replace = "events"
extend = "localisation"
