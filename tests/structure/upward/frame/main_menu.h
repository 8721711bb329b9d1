// The main menu, as the upward include above names it.
#pragma once
