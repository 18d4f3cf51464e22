// The per-frame work the main loop calls: Update advances the clock and the
// current state, Draw draws it.
#pragma once

void Update();
void Draw();
