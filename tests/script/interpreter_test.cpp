/*
 * Drives the script interpreter through the ScriptTest fixture. Each test writes script 3, or
 * several sections, to the script file, runs it with Run or RunUserScript, and then checks the
 * script state, the session switches and the on-line window. The fake platform queues keys and
 * scan codes at chosen times, keeps a clock that the waits advance, and counts beeps, so timing
 * and keyboard behaviour are checked without real delays. Errors are checked through the report
 * written to the window and through ScriptStopped, ScriptResult and Depth. Tests that loop over
 * cases in one fixture reset the scripts and the session between cases and drain leftover keys and
 * received data.
 */
#include "script/interpreter.h"

#include <functional>

#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "platform/keys.h"
#include "script/script_fixture.h"
#include "ui/colours.h"

namespace quillon::script {
namespace {

namespace scan = platform::scan;
using InterpreterTest = ScriptTest;

// Table of small scripts, each with an optional setup run before it and a check run after it; the
// loop at the end resets state between cases so one case's variables, keys or received bytes
// cannot leak into the next.
TEST_F(InterpreterTest, StatementsAndConditions) {
  struct Case {
    const char* name;
    std::initializer_list<std::string> body;
    std::function<void()> before;
    std::function<void()> check;
  };
  // The lambda captures nothing, so the state it reads cannot be a fixture member; it is the
  // namespace-level script state, and the variable is returned by value.
  auto var = [](int n) { return state.ScriptVariables[static_cast<size_t>(n)]; };
  const Case cases[] = {
      {"SETSTRING and substitution",
       {"SETSTRING 1 'ab'", "SETSTRING 2 <%1-%1>", "SETSTRING 3 x"},
       nullptr,
       [&] {
         EXPECT_EQ(var(1), "ab");
         // Substitution expands every %1 inside the angle-bracketed text, so <%1-%1> becomes
         // ab-ab.
         EXPECT_EQ(var(2), "ab-ab");
         EXPECT_EQ(var(3), "");  // a text of fewer than three characters is empty
       }},
      {"a variable holding a statement",
       {"SETSTRING 1 'RESULT 5'", "%1"},
       nullptr,
       [] { EXPECT_EQ(state.ScriptResult, 5); }},
      {"RESULT rounds, SUCCESS sets",
       {"RESULT 6.5", "SUCCESS false"},
       nullptr,
       [] {
         // RESULT 6.5 is rounded up to 7; SUCCESS false sets the flag without any IF reading it.
         EXPECT_EQ(state.ScriptResult, 7);
         EXPECT_FALSE(state.ScriptSuccess);
       }},
      {"IF with ELSE, nested IF skipped",
       {"SUCCESS FALSE", "IF SUCCESS", "IF SUCCESS", "SETSTRING 1 'inner'", "ELSE",
        "SETSTRING 1 'inner else'", "ENDIF", "SETSTRING 2 'then'", "ELSE", "SETSTRING 2 'else'",
        "ENDIF", "SETSTRING 3 'after'"},
       nullptr,
       [&] {
         // SUCCESS is false, so the outer IF takes its ELSE; the inner IF, ELSE and ENDIF lie in
         // the skipped branch and must pair with each other rather than with the outer ELSE, which
         // is why variable 1 stays empty.
         EXPECT_EQ(var(1), "");
         EXPECT_EQ(var(2), "else");
         EXPECT_EQ(var(3), "after");
       }},
      {"IF STRING IS counts case, HAS finds a part, an empty text is in everything",
       {"SETSTRING 1 'Orvia'", "IF STRING 1 IS 'orvia'", "SETSTRING 2 'is'", "ENDIF",
        "IF STRING 1 HAS 'rvi'", "SETSTRING 3 'has'", "ENDIF", "IF CURRENTLINEHAS ''",
        "SETSTRING 4 'empty'", "ENDIF"},
       nullptr,
       [&] {
         // IS compares with case counted, so the capitalised value does not equal the lower-case
         // text; HAS finds rvi inside it; an empty CURRENTLINEHAS text holds even though no
         // current line was set.
         EXPECT_EQ(var(2), "");
         EXPECT_EQ(var(3), "has");
         EXPECT_EQ(var(4), "empty");
       }},
      {"IF RESULT: not greater than the result; above 32767 reads as 0",
       {"RESULT 4", "IF RESULT 4", "SETSTRING 1 'a'", "ENDIF", "IF RESULT 5", "SETSTRING 2 'b'",
        "ENDIF", "IF RESULT 40000", "SETSTRING 3 'c'", "ENDIF"},
       nullptr,
       [&] {
         // IF RESULT n holds when n is not greater than the result: 4 against 4 holds, 5 fails,
         // and 40000 is above 32767, so it reads as 0 and holds.
         EXPECT_EQ(var(1), "a");
         EXPECT_EQ(var(2), "");
         EXPECT_EQ(var(3), "c");
       }},
      {"IF DAYOFWEEK IS: 14 June 1991 was a Friday",
       {"IF DAYOFWEEK IS fri", "SETSTRING 1 'fri'", "ENDIF", "IF DAYOFWEEK IS MON",
        "SETSTRING 2 'mon'", "ENDIF"},
       nullptr,
       [&] {
         // The three-letter day is matched without regard to case; fri holds on the fake clock's
         // day and MON does not.
         EXPECT_EQ(var(1), "fri");
         EXPECT_EQ(var(2), "");
       }},
      {"the line's state: ONLINE, DATAWAITING, MAILWAITING, MAILFOUND, KEYWAITING",
       {"IF ONLINE", "SETSTRING 1 'online'", "ENDIF", "IF DATAWAITING", "SETSTRING 2 'data'",
        "ENDIF", "IF MAILWAITING", "SETSTRING 3 'mail'", "ENDIF", "IF MAILFOUND",
        "SETSTRING 4 'found'", "ENDIF", "IF KEYWAITING", "SETSTRING 5 'key'", "ENDIF",
        "IF CURRENTLINEHAS 'P 400'", "SETSTRING 6 'line'", "ENDIF"},
       [&] {
         // Received data, the mail flag, new messages on guild house 0, a typed key and a current
         // line are all set before the run; no connection is made, so ONLINE is expected to fail.
         Receive("x");
         comm::session.MailWaiting = true;
         settings::GuildHouses.Entry(0).ActivityFlags[settings::kNewMessagesFlag] = true;
         fake.TypeText("k");
         comm::session.CurrentLine = "P 400?";
       },
       [&] {
         EXPECT_EQ(var(1), "");
         EXPECT_EQ(var(2), "data");
         EXPECT_EQ(var(3), "mail");
         EXPECT_EQ(var(4), "found");
         EXPECT_EQ(var(5), "key");
         EXPECT_EQ(var(6), "line");
         EXPECT_TRUE(fake.KeyWaiting());  // the key stays for the script
         // DATAWAITING only looks: the received x is still unread after the script.
         EXPECT_TRUE(comm::RxAvailable());
       }},
      {"ERASEFILE and EXIST, with the name made a DOS name",
       {"SNAPSHOT 'a file.txt'", "IF EXIST 'A-FILE.TXT'", "SETSTRING 1 'there'", "ENDIF",
        "ERASEFILE 'a file.txt'", "IF SUCCESS", "SETSTRING 2 'erased'", "ENDIF",
        "ERASEFILE 'a file.txt'", "IF EXIST 'a-file.txt'", "ELSE", "SETSTRING 3 'gone'", "ENDIF"},
       nullptr,
       [&] {
         // SNAPSHOT creates the file under its DOS name, with the space turned into a hyphen and
         // the letters upper-cased, so EXIST finds it whichever case it is given in.
         EXPECT_EQ(var(1), "there");
         EXPECT_EQ(var(2), "erased");
         EXPECT_EQ(var(3), "gone");
         EXPECT_FALSE(state.ScriptSuccess);  // the second erase failed
       }},
      {"session switches: COMMANDMODE is on again after the run, KEYWAITING off, the "
       "others stay",
       {"COMMANDMODE OFF", "QUOTES on", "HIDE ON", "KEYWAITING ON", "ECHO OFF"},
       nullptr,
       [] {
         // AutoContinue, set again after the run, is what COMMANDMODE OFF cleared; QuoteFix and
         // MaskEcho keep the values QUOTES and HIDE set; KEYWAITING ON is undone, leaving the
         // keyboard unlocked; ECHO OFF stays in force.
         EXPECT_TRUE(comm::session.AutoContinue);
         EXPECT_TRUE(comm::session.QuoteFix);
         EXPECT_TRUE(comm::session.MaskEcho);
         EXPECT_FALSE(comm::session.KeyboardLocked);
         EXPECT_FALSE(state.EchoScript);
       }},
      {"GOTO loops, labels match without regard to case",
       {"SETSTRING 1 ''", ":Top", "SETSTRING 1 '%1x'", "IF STRING 1 IS 'xxx'", "GOTO DONE", "ENDIF",
        "GOTO top", ":done", "RESULT 3"},
       nullptr,
       [&] {
         // Each pass appends x until the variable is xxx; GOTO DONE reaches :done and GOTO top
         // reaches :Top, so labels match whatever their case.
         EXPECT_EQ(var(1), "xxx");
         EXPECT_EQ(state.ScriptResult, 3);
       }},
      {"CAPTURE appends, ENDCAPTURE closes",
       {"CAPTURE 'cap.txt'", "ENDCAPTURE", "ENDCAPTURE", "CAPTURE 'cap.txt'"},
       [&] { platform::dos::WriteWholeFile("CAP.TXT", "old\r\n"); },
       [&] {
         EXPECT_TRUE(comm::session.CaptureOn);  // the capture goes on after the script
         // A second ENDCAPTURE with no capture open is not an error, and reopening the file
         // appends, so the byte count restarts at 0 while the old line survives.
         EXPECT_EQ(comm::session.CaptureBytes, 0);
         EXPECT_NE(Row(25).find(" Capture 0 "), std::string::npos);
         // The file is closed here so that its text can be read back whole.
         comm::captures.CaptureFile.Close();
         EXPECT_EQ(FileText("CAP.TXT"), "old\r\n");
       }},
  };
  // Every case starts from freshly initialised scripts and session, and any keys or received bytes
  // left over are drained after its check.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InitialiseScripts();
    comm::InitialiseSession();
    if (c.before) c.before();
    Run(c.body);
    // None of these cases should raise a script error.
    EXPECT_FALSE(state.ScriptStopped);
    c.check();
    while (fake.KeyWaiting()) ui::ReadKeyCode();
    while (comm::RxAvailable()) comm::ProcessIncomingChar();
  }
}

TEST_F(InterpreterTest, EchoShowsLinesAsWrittenAndNoteItsText) {
  // Echo writes each line as written, with remarks, labels and blank lines included and %1 left
  // unexpanded, while NOTE writes its text with substitution and rings the bell for ^G; ECHO OFF
  // hides itself and the lines after it, but not NOTE text.
  Run({"SETSTRING 1 'Quillon'", "; a remark", ":label", "", "NOTE 'Hello %1^G'", "ECHO OFF",
       "NOTE 'quiet'", "SETSTRING 2 'not shown'", "ECHO ON", "SETSTRING 3 '%1'"});
  EXPECT_EQ(Window(),
            "SETSTRING 1 'Quillon'\n"
            "; a remark\n"
            ":label\n"
            "\n"
            "Hello Quillon\n"  // the bell of ^G sounds
            "quiet\n"
            "SETSTRING 3 '%1'\n"
            "EndScript\n" +
                std::string(14, '\n'));
  EXPECT_EQ(fake.BeepCount(), 1);
  // Row 3 holds an echoed statement and row 7 the NOTE text; both are drawn in the script echo
  // colour.
  EXPECT_EQ(Cell(1, 3).attr, ui::Colour(ui::kScriptEchoColour));
  EXPECT_EQ(Cell(1, 7).attr, ui::Colour(ui::kScriptEchoColour));
  // The status row says which script runs only while it runs.
  EXPECT_EQ(Row(25).substr(59, 20), std::string(20, ' '));
}

TEST_F(InterpreterTest, EveryScriptErrorIsReportedAndStopsTheScript) {
  struct Case {
    const char* line;
    const char* name;
    const char* message;
  };
  // The report names the command, upper-cased when it is unknown, or string when a variable digit
  // is bad.
  const Case cases[] = {
      {"GOTO nowhere", "GOTO", "Cannot find label"},
      {"CALL nowhere", "CALL", "Cannot find label"},
      {"PERFORM 0", "PERFORM", "Invalid script number"},
      {"PERFORM 34", "PERFORM", "Invalid script number"},
      {"ECHO maybe", "ECHO", "ON or OFF required"},
      {"COMMANDMODE", "COMMANDMODE", "ON or OFF required"},
      {"QUOTES 1", "QUOTES", "ON or OFF required"},
      {"HIDE x", "HIDE", "ON or OFF required"},
      {"KEYWAITING yes", "KEYWAITING", "ON or OFF required"},
      {"PAUSE", "PAUSE", "Number of seconds required"},
      {"PAUSE soon", "PAUSE", "Not a number"},
      {"WAITUNTIL 24:00", "WAITUNTIL", "Invalid time"},
      {"WAITUNTIL 7", "WAITUNTIL", "Invalid time"},
      {"WAITUNTIL 7:60", "WAITUNTIL", "Invalid time"},
      {"XMODEM SIDEWAYS 'f'", "XMODEM", "UPLOAD or DOWNLOAD required"},
      {"XMODEM1K", "XMODEM1K", "UPLOAD or DOWNLOAD required"},
      {"LOG IN", "LOG", "OFF, ON or ONTO required"},
      {"IF RAINING", "IF", "Unknown {condition}"},
      {"IF DAYOFWEEK FRI", "IF", "Unknown {condition}"},
      {"IF STRING 1 EQUALS 'a'", "IF STRING", "IS or HAS required"},
      {"IF STRING a IS 'a'", "string", "Digit 0 through 9 required"},
      {"GETSTRING", "string", "Digit 0 through 9 required"},
      {"SETSTRING 10 'a'", "string", "Digit 0 through 9 required"},
      {"GETKEY x", "string", "Digit 0 through 9 required"},
      {"IF DAYOFWEEK IS FRIDAY", "IF DAYOFWEEK IS",
       "Three-letter undelimited day of week required"},
      {"WAITFORDATA GO", "WAITFORDATA", "START or STOP required"},
      {"SUCCESS MAYBE", "SUCCESS", "TRUE or FALSE required"},
      {"frob it", "FROB", "Unknown command"},
      {"CAPTURE 'NODIR\\CAP.TXT'", "CAPTURE", "Cannot open the capture file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A fresh on-line screen for each case makes each report start at the window's top.
    comm::DrawFreshOnlineScreen();
    // The bad line sits between RESULT 1 and RESULT 2 with echo off, so a result of 1 shows that
    // the script stopped at it; the window's first block, up to the first blank line, must be
    // exactly the three-line report.
    Run({"ECHO OFF", "RESULT 1", c.line, "RESULT 2"});
    EXPECT_TRUE(state.ScriptStopped);
    EXPECT_EQ(state.ScriptResult, 1);
    EXPECT_EQ(Window().substr(0, Window().find("\n\n")),
              std::string("Script ") + c.name + " error:\n  " + c.line + "\n  " + c.message);
  }
  // CAPTURE into a missing directory leaves no capture on.
  EXPECT_FALSE(comm::session.CaptureOn);
}

TEST_F(InterpreterTest, CallAndPerformNestAndReturn) {
  bool passOne = false, passTwo = false;
  // PERFORM 1 and PERFORM 2 are expected to reach the automatic passes through passHooks, which
  // the fixture resets on tear-down.
  passHooks.RunAutomaticPassOne = [&] { passOne = true; };
  passHooks.RunAutomaticPassTwo = [&] { passTwo = true; };
  // CALL sub runs from :sub to its RETURN; inside it, CALL inner goes to :inner, GOTO later skips
  // :early, and reaching the end line ends the inner call. PERFORM 4 sees variable 1 set by sub,
  // and its ENDSCRIPT stops it before SETSTRING 9 'x'. The remark between the sections is ignored.
  WriteScriptFile(
      Section('3', {"ECHO OFF", "CALL sub", "SETSTRING 2 'back from sub'", "PERFORM 4", "PERFORM 1",
                    "PERFORM 2", "RETURN", "SETSTRING 9 'never'", ":sub", "SETSTRING 1 'in sub'",
                    "CALL inner", "RETURN", ":inner", "GOTO later", ":early", "SETSTRING 9 'early'",
                    ":later", "SETSTRING 3 'inner'"}) +
      "remarks between the sections\r\n" +
      Section('4', {"SETSTRING 4 '%1 seen by 4'", "ENDSCRIPT", "SETSTRING 9 'x'"}));
  RunUserScript('3');
  EXPECT_FALSE(state.ScriptStopped);
  EXPECT_EQ(state.ScriptVariables[1], "in sub");
  EXPECT_EQ(state.ScriptVariables[2], "back from sub");
  EXPECT_EQ(state.ScriptVariables[3], "inner");
  EXPECT_EQ(state.ScriptVariables[4], "in sub seen by 4");
  EXPECT_EQ(state.ScriptVariables[9], "");
  EXPECT_TRUE(passOne);
  EXPECT_TRUE(passTwo);
  // A depth of 0 shows that every CALL and PERFORM level was unwound.
  EXPECT_EQ(state.Depth, 0);
}

TEST_F(InterpreterTest, LabelsAreFoundWithinTheirLevel) {
  // A GOTO in a CALL level finds only labels after the called label; a label on the file's
  // last line is never found; a search stops at the next header.
  WriteScriptFile(Section('3', {"ECHO OFF", ":start", "CALL sub", "RETURN", ":sub", "GOTO start"}) +
                  Section('4', {":there", "RETURN"}) + "Script 5\r\nGOTO last\r\n:last");
  // In script 3, GOTO start inside the called level fails because :start comes before the called
  // label.
  RunUserScript('3');
  EXPECT_NE(Window().find("Script GOTO error:\n  GOTO start\n  Cannot find label"),
            std::string::npos);
  comm::DrawFreshOnlineScreen();
  RunUserScript('5');
  // Script 5 leaves echo on, so its echoed line comes before the report; only the report's last
  // two lines are looked for.
  EXPECT_NE(Window().find("  GOTO last\n  Cannot find label"), std::string::npos);
}

// IF SUCCESS is false and script 3 has no ENDIF, so the skip runs past script 3's end line and
// script 4's header to the ELSE in section 4; only SETSTRING 3 runs.
TEST_F(InterpreterTest, AFalseIfWithoutEndSkipsIntoTheNextSections) {
  WriteScriptFile(Section('3', {"ECHO OFF", "SUCCESS FALSE", "IF SUCCESS", "SETSTRING 1 'a'"}) +
                  Section('4', {"SETSTRING 2 'b'", "ELSE", "SETSTRING 3 'c'"}));
  RunUserScript('3');
  EXPECT_EQ(state.ScriptVariables[1], "");
  EXPECT_EQ(state.ScriptVariables[2], "");
  EXPECT_EQ(state.ScriptVariables[3], "c");
}

TEST_F(InterpreterTest, EndlessRecursionEndsWithAScriptError) {
  // PERFORM of the running script, and a chain of CALLs deeper than the limit.
  std::string chain;
  // Each CALL jumps to the label just after it and nothing returns, so the chain nests 20 levels
  // deep; the test expects that depth to pass the limit.
  for (int i = 0; i < 20; ++i)
    chain += "CALL l" + std::to_string(i) + "\r\n:l" + std::to_string(i) + "\r\n";
  // The first file has script 3 perform itself; the second is a header without an end line that
  // holds the chain.
  const std::string files[] = {Section('3', {"ECHO OFF", "PERFORM 3"}),
                               "Script 3\r\nECHO OFF\r\n" + chain};
  for (const std::string& file : files) {
    comm::DrawFreshOnlineScreen();
    WriteScriptFile(file);
    RunUserScript('3');
    EXPECT_TRUE(state.ScriptStopped);
    EXPECT_EQ(state.Depth, 0);
    EXPECT_TRUE(Shows("  Scripts nested too deeply")) << Window();
    // The error is reported once, under the statement of the deepest level.
    std::string window = Window();
    // A single occurrence of error: means the report is not repeated as the levels unwind.
    EXPECT_EQ(window.find("error:"), window.rfind("error:"));
  }
}

TEST_F(InterpreterTest, EscEndsALoopThatNeverWaits) {
  // Esc is queued before the run, so it must be noticed inside a GOTO loop that never reads a key
  // or waits; the abort then sends the program to terminal mode.
  fake.TypeText("\x1b");
  Run({"ECHO OFF", ":top", "GOTO top"});
  EXPECT_TRUE(comm::session.Aborted);
  EXPECT_EQ(settings::state.NavigationCode, settings::kToTerminalMode);
}

// Esc, or a request to end the program (a signal), ends a script that never reads the key
// typed before it, in a wait or in a loop that never waits; that key stays for its reader.
TEST_F(InterpreterTest, EscBehindAKeyNothingReadsEndsTheScript) {
  // Each check queues x, then Esc unless the end request is used, and expects an abort with result
  // 0, which shows the statement after the wait or loop never ran.
  auto check = [&](const char* name, bool endRequest, std::initializer_list<std::string> lines) {
    SCOPED_TRACE(name);
    fake.TypeText(endRequest ? "x" : "x\x1b");
    if (endRequest) fake.RequestEnd();
    const double start = fake.Now();
    Run(lines);
    EXPECT_TRUE(comm::session.Aborted);
    EXPECT_EQ(state.ScriptResult, 0);
    // Less than one second of fake time shows that PAUSE 5 was cut short.
    EXPECT_LT(fake.Now() - start, 1.0);
    if (!endRequest) {
      EXPECT_EQ(ui::ReadKeyCode(), 'x');
    }
  };
  check("Esc in a pause", false, {"ECHO OFF", "KEYWAITING ON", "PAUSE 5", "RESULT 5"});
  check("Esc in a loop", false, {"ECHO OFF", ":top", "GOTO top"});
  check("end request in a loop", true, {"ECHO OFF", "KEYWAITING ON", ":top", "GOTO top"});
}

TEST_F(InterpreterTest, KeyWaitingKeepsKeysForTheScriptButNotEsc) {
  // x arrives at 1.0 and Esc at 2.0 on the fake clock; under KEYWAITING ON, x is kept through
  // PAUSE 2 for GETKEY 1, and Esc still aborts the WAITFOR, which ends near 3.0.
  fake.TypeText("x", 1.0);
  fake.TypeText("\x1b", 2.0);
  Run({"ECHO OFF", "KEYWAITING ON", "PAUSE 2", "GETKEY 1", "WAITFOR 'never'", "RESULT 5"});
  EXPECT_EQ(state.ScriptVariables[1], "x");
  EXPECT_TRUE(comm::session.Aborted);  // Esc ended the wait though the keyboard was locked
  EXPECT_EQ(state.ScriptResult, 0);
  EXPECT_NEAR(fake.Now(), 3.0, 0.1);
  // The abort undoes KEYWAITING ON.
  EXPECT_FALSE(comm::session.KeyboardLocked);
}

TEST_F(InterpreterTest, ScriptErrorUnlocksTheKeyboard) {
  // A script error under KEYWAITING ON must also unlock the keyboard.
  Run({"KEYWAITING ON", "FROB"});
  EXPECT_TRUE(state.ScriptStopped);
  EXPECT_FALSE(comm::session.KeyboardLocked);
}

TEST_F(InterpreterTest, WaitForDataStartEndsAtTheIdleTimeOut) {
  // With nothing received, WAITFORDATA START gives up after about 60 seconds of fake time and sets
  // success false.
  double start = fake.Now();
  Run({"WAITFORDATA START"});
  EXPECT_FALSE(state.ScriptSuccess);
  EXPECT_NEAR(fake.Now() - start, 60.0, 0.5);

  // Data scheduled 5 seconds ahead ends the next wait at that point with success; WAITFORDATA STOP
  // then takes it in, leaving nothing unread and making it the current line.
  line.At(fake.Now() + 5, "data");
  start = fake.Now();
  Run({"WAITFORDATA START", "IF DATAWAITING", "SETSTRING 1 'yes'", "ENDIF", "WAITFORDATA STOP"});
  EXPECT_TRUE(state.ScriptSuccess);
  EXPECT_NEAR(fake.Now() - start, 5.0, 0.1);
  EXPECT_EQ(state.ScriptVariables[1], "yes");
  EXPECT_FALSE(comm::RxAvailable());
  EXPECT_EQ(comm::session.CurrentLine, "data");

  // Esc ends the wait without ending the script.
  fake.TypeText("\x1b", 2.0);
  Run({"WAITFORDATA START", "RESULT 4"});
  EXPECT_EQ(state.ScriptResult, 4);
  EXPECT_FALSE(comm::session.Aborted);
}

TEST_F(InterpreterTest, WaitUntilAlarmAndKeys) {
  // 10:00 now: WAITUNTIL 10:2 waits two minutes; a key ends the wait with failure.
  Run({"WAITUNTIL 10:2"});
  EXPECT_TRUE(state.ScriptSuccess);
  // The fake clock counts seconds from the 10:00 start, so two minutes is 120.
  EXPECT_NEAR(fake.Now(), 120.0, 0.1);
  fake.TypeText("k", 30);
  // The queued k ends this wait with failure and is taken, so no key is left waiting.
  Run({"WAITUNTIL 7:5"});
  EXPECT_FALSE(state.ScriptSuccess);
  EXPECT_FALSE(fake.KeyWaiting());

  // ALARM beeps twice at once and again whenever more than a second has passed.
  double start = fake.Now();
  int beeps = fake.BeepCount();
  fake.PressScan(scan::F(1), 3.5);
  Run({"ALARM"});
  // The alarm runs until F1 arrives at 3.5 seconds and takes that key; eight beeps are counted
  // over the span.
  EXPECT_EQ(fake.BeepCount() - beeps, 8);
  EXPECT_NEAR(fake.Now() - start, 3.5, 0.1);
  EXPECT_FALSE(fake.KeyWaiting());

  // GETKEY of F1 gives the character 0, the next GETKEY its scan code 59 (";").
  fake.PressScan(scan::F(1));
  fake.TypeText("z");
  // WAITFORKEYPRESS takes z, and BEEP adds one beep, making 9 counted from before ALARM.
  Run({"GETKEY 1", "GETKEY 2", "WAITFORKEYPRESS", "BEEP"});
  EXPECT_EQ(state.ScriptVariables[1], std::string(1, '\0'));
  EXPECT_EQ(state.ScriptVariables[2], ";");
  EXPECT_EQ(fake.BeepCount() - beeps, 9);
}

TEST_F(InterpreterTest, GetStringEditsAVariable) {
  // abc and Enter fill variable 1 with success; the second GETSTRING is ended by Esc at one
  // second, so variable 2 keeps its value and success is false.
  fake.TypeText("abc\r");
  fake.TypeText("\x1b", 1.0);
  Run({"ECHO OFF", "SETSTRING 2 'keep'", "NOTE 'Name?'", "GETSTRING 1", "IF SUCCESS",
       "SETSTRING 3 'ok'", "ENDIF", "GETSTRING 2"});
  EXPECT_EQ(state.ScriptVariables[1], "abc");
  EXPECT_EQ(state.ScriptVariables[3], "ok");
  EXPECT_EQ(state.ScriptVariables[2], "keep");
  EXPECT_FALSE(state.ScriptSuccess);
  // The typed text is shown on the window row after the prompt.
  EXPECT_EQ(Window().substr(0, 10), "Name?\nabc\n");
}

TEST_F(InterpreterTest, SnapshotWritesTheScreenRows) {
  Run({"ECHO OFF", "NOTE 'first'", "NOTE '  second  '", "SNAPSHOT 'snap.txt'",
       "SNAPSHOT 'snap.txt'"});
  // Rows 2 to 24 each time: the help row, the window's rows, trailing blanks removed.
  std::string expected = "\r\nfirst\r\n  second\r\n";
  // Row 2 and rows 5 to 24 are blank, each giving a bare line end; leading blanks are kept, and
  // the second SNAPSHOT appends rather than overwrites.
  for (int row = 5; row <= 24; ++row) expected += "\r\n";
  EXPECT_EQ(FileText("SNAP.TXT"), expected + expected);
}

TEST_F(InterpreterTest, NoScriptFileOrNoHeaderRunsNothing) {
  auto before = Snapshot();
  // Without a script file, RunUserScript returns false and the screen is left untouched.
  EXPECT_FALSE(RunUserScript('3'));
  EXPECT_EQ(Snapshot(), before);
  // A header of 03 is not script 3, so nothing runs and the result stays 0.
  WriteScriptFile("Script 03\r\nRESULT 5\r\nEndScript\r\n");
  EXPECT_FALSE(RunUserScript('3'));
  EXPECT_EQ(state.ScriptResult, 0);
}

}  // namespace
}  // namespace quillon::script
