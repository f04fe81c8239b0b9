// The detection side links the off-screen model: it gives the attributed texts their reader of
// model characters and the colour names the model's colour conversion.
#pragma once

// Installs both; run before every detection (installing again changes nothing).
void install_model_access();
