// A session file that reaches up into the program frame: the layer check must refuse it.
#include "frame/main_menu.h"
