// Placeholder until the core units land.
