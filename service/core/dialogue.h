// The building blocks of the service's conversation: pages, the modules that own them, and
// dialogues (a question, a text entry, a file transfer) that take over the line for a while.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace quillon::orviad {

class Call;
class Database;
struct SeedRecord;

inline constexpr double kNever = std::numeric_limits<double>::infinity();

// How a page took a command.
enum class Reply {
  kDone,       // handled; the call shows the prompt again unless a dialogue took over
  kUnknown,    // not a command of this page: rejected with "Unrec..."
  kBadChoice,  // a choice this page does not offer: rejected with "Choice no..."
};

// A numbered page of the service. Its prompt line is "P " + number + "?".
class Page {
 public:
  virtual ~Page() = default;
  virtual std::string Number() const = 0;
  // Prints the page's welcome text; its first line begins "Welcome ".
  virtual void Welcome(Call& call) = 0;
  // A choice typed at the page ("3"), or given after ";" in a page number ("420;1"); always
  // one to nine digits.
  virtual Reply Choose(Call& call, const std::string& choice) = 0;
  // Any other command line typed at the page (first word already known not to be global).
  virtual Reply Command(Call& call, const std::string& line) = 0;
  // "EXI" typed at the page: a page inside another (a GuildHouse's board) goes back to it;
  // elsewhere nothing is open and the prompt comes again.
  virtual void Exit(Call&) {}
  // Lists the page's own commands after the general ones (HELP).
  virtual void Help(Call&) {}
  virtual std::string Prompt() const { return "P " + Number() + "?"; }
};

// A set of pages with their stored data; each command set of the service is one module.
class Module {
 public:
  virtual ~Module() = default;
  // Creates the module's own tables when missing; true on success.
  virtual bool CreateSchema(Database&) { return true; }
  // The page `number` when this module owns it, otherwise nullptr.
  virtual std::unique_ptr<Page> Open(Call& call, const std::string& number) = 0;
  // Takes choice `choice` of the GuildHouse page `page` when this module serves it (the
  // Bulletin Board is choice 1); false when it does not.
  virtual bool GuildHouseChoice(Call&, const std::string& /*page*/, int /*choice*/) {
    return false;
  }
  // Takes a command that works at every page (OV Mail's READ) when the page itself does not
  // know it; false when the module has no such command.
  virtual bool PageCommand(Call&, const std::string& /*line*/) { return false; }

  // Seed records of the module's own kinds, stored in the seed's transaction. StoreSeed is
  // asked only for the kinds OwnsSeedKind names; false with `error` (or an empty one when the
  // database refused the record). FinishSeed runs once all records are stored.
  virtual bool OwnsSeedKind(const std::string& /*kind*/) const { return false; }
  virtual bool StoreSeed(Database&, const SeedRecord&, std::string& /*error*/) { return false; }
  virtual bool FinishSeed(Database&, std::string& /*error*/) { return true; }
};

// Something that takes over the line from the page for a while. Dialogues are stacked on a
// call; the top one gets what arrives. When a dialogue calls Call::Finish, the one below it
// (or the page) gets the line back.
class Dialogue {
 public:
  virtual ~Dialogue() = default;
  // Called once when the dialogue first gets the line.
  virtual void Start(Call& call) { Resume(call); }
  // Called when the dialogue gets the line back from one stacked above it; shows its prompt.
  virtual void Resume(Call& call) = 0;
  // A line typed (without its CR).
  virtual void Line(Call& call, const std::string& line) = 0;
  // The break character (Ctrl-C) arrived after `partial`, the unfinished line before it.
  virtual void Break(Call&, const std::string& /*partial*/) {}
  // A binary dialogue takes raw bytes: no echo, no line editing, no flow control.
  virtual bool Binary() const { return false; }
  virtual void Bytes(Call&, std::string_view) {}
  // Time passes; `NextTimer` says when the dialogue next wants Advance.
  virtual void Advance(Call&) {}
  virtual double NextTimer() const { return kNever; }
};

}  // namespace quillon::orviad
