// The per-frame work the main loop calls: Update advances the clock and the
// current state, Draw draws it.
#pragma once

void Update();
// The state's part of Update, on the clock as it stands.
void UpdateState();
void Draw();
