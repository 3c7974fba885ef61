#pragma once
// The record tables of every remittance writer, built and proved (fields contiguous, adding up to
// the record length) while the library loads rather than at the first run.

namespace zv::remessa {

// Raises LayoutError naming the first table that is not sound.
void proveRemittanceLayouts();

}  // namespace zv::remessa
