// The GuildHouse Configuration menu (F6) with its commands and editing window, the
// "Which GuildHouse?" picker and the GuildHouse dispatcher.
#pragma once

#include "settings/guildhouse_table.h"

namespace quillon::frame {

void GuildHouseConfigurationMenu();
void AddGuildHouse();
void EditGuildHouse();
void DeleteGuildHouse();
void SortGuildHouses();

// The editing window on entry; true when the user saved an entry with a page and work files.
bool EditGuildHouseEntry(settings::GuildHouseEntry& entry);
// Fills Name from the product index line of the entry's page; a missing file changes nothing.
void LookUpGuildHouseName(settings::GuildHouseEntry& entry);

// The picker; false when no GuildHouse is configured or the user pressed Esc.
bool ChooseGuildHouse(int& index);

// Shows the menus of the GuildHouse that NavigationCode 1..11 selects until it changes.
void GuildHouseDispatcher();
// Activity flag n of the current GuildHouse entry.
bool CurrentActivityFlag(int flag);

}  // namespace quillon::frame
