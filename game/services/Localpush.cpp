#include "game/services/Localpush.h"

// Nothing to define: the component exists so the system set-up can attach it, and it
// schedules nothing.
