#pragma once

namespace Checker {

// Lets assistive technology see the Checker's own widgets: the progress bar as a progress bar
// with its value, the tip window as a tooltip whose title is its name and whose text is its
// description. Call once after the application object exists.
void installCheckerAccessibility();

} // namespace Checker
