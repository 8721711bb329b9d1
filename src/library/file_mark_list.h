// Starting a GuildHouse's file mark list: the list of the whole library (menu key J), an empty
// list for free-form entries (key F), and the question asked before a list another operation
// made is replaced.
#pragma once

namespace quillon::library {

// Before the keys J, F and S replace the list: true means go on. A list of the same origin is
// used again; one of another origin is replaced only when the user says so. For J and F the new
// list is made here; for S it is made by the search on line.
bool ConfirmFileMarkOrigin(char origin);
// A list of every file of the library index, in index order, each marked "KEEP".
void CreateMainListMarks();
// An empty list, to which the user adds free-form entries.
void CreateEmptyFileMarks();

}  // namespace quillon::library
