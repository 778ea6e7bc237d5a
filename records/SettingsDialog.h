#pragma once

namespace bexa {

// The two dialogs that edit the wizard's settings, the options dialog and the first-time
// setup: their business-type presets and their list rules differ in small ways.
enum class SettingsDialog { Options, Setup };

} // namespace bexa
