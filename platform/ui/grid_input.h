#pragma once

#include <string>

namespace zv {

class TControl;

// What the scripted user does to a grid; an empty result means done, else why it could not.
std::string gridSelectRow(TControl* grid, int row);
std::string gridTitleClick(TControl* grid, const std::string& fieldName);
// True when the control is a grid that took the double click.
bool gridDblClick(TControl* grid);

}  // namespace zv
