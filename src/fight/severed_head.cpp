// The severed head: cut off by the heavy swing with gore on, it flies,
// tumbles and bounces as a body of its own while the fallen body spurts
// blood. Until the head is drawn apart from the body, it stays on.
#include "fight/fighter.h"

void SeverHead(Fighter*) {}
void UpdateSeveredHead(Fighter*) {}
void UpdateBloodSpurts(Fighter*) {}
