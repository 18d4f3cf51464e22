// What the match asks of the rest of the program, answered by the shell:
// the match banner, the high-score table, the next bout's arena and the way
// back to the front end.
#pragma once

void InstallMatchHost();
// The screensaver demo's first enter step: two random computer fighters.
void StartDemoMatch();
