# GuildHouses set up as a user does it. Source after tmux.bash.

# From the main menu: F6, A, the page and the name (the work files as proposed), then back to
# the main menu. The GuildHouse is the first (letter A); the third argument is the work-file
# base the editing window proposes.
add_guildhouse() {
  local page=$1 name=$2 work_files=$3
  tmux_ send-keys -t e2e F6
  wait_for "GuildHouse Configuration menu"
  tmux_ send-keys -t e2e A
  wait_for "GuildHouse editing window"
  tmux_ send-keys -t e2e "$page" Enter
  tmux_ send-keys -t e2e "$name" Enter Enter
  wait_for "Quillon work files: $work_files"
  tmux_ send-keys -t e2e Escape
  wait_for "A $name"
  tmux_ send-keys -t e2e Escape
  wait_for "Main sections:"
}
