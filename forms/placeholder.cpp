// Placeholder until the base windows land.
