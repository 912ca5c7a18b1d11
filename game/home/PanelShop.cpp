#include "game/home/PanelShop.h"

// The panel protocol of PanelBase is all this panel has so far.
