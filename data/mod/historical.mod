# A mod that only changes the game-play options: historical advisors (they arrive on their
# dates and die on their death dates; no advisor is generated).
name = "HISTORICAL_MOD"
