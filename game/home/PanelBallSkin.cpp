#include "game/home/PanelBallSkin.h"

// The panel protocol of PanelBase is all this panel has so far.
