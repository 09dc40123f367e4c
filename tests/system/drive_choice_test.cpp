// The installation drive and directory choice on emulated PCs with floppies, fixed, network, RAM,
// Bernoulli and CD-ROM drives, driven by a key script and looked at at every wait.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "kit/language_module_writer.h"
#include "kit/message_catalogue.h"
#include "meridune/screen/main_screen.h"
#include "meridune/script/system_variables.h"
#include "meridune/system/drive_choice.h"
#include "meridune/machine/drive_map.h"
#include "meridune/machine/drive_queries.h"
#include "tests/support/field_fixture.h"
#include "tests/support/temp_machine.h"

namespace meridune {
namespace {

using pc::machine::DriveKind;

// The question texts leave out the drive letter, so one constant matches the question about
// whichever drive is asked about.
const std::string kNetworkQuestion = "is a network drive.  Shall we use it?";
const std::string kRamQuestion = "is a RAM drive.  Shall we use it?";
const std::string kMightNotFit = "might not have sufficient space.  Try another?";
const std::string kNoSuitable = "Sorry, no suitable installation drive is present.";
const std::string kNotAFullPath = "Please choose a full path (include \":\\\").";

// Holds a temporary PC that starts with fixed drive C alone. A test shapes the drives, sets option
// words, queues keys and calls a choice function; the screens kept in waits_, one for each wait
// for a key, are then searched for menu rows and messages. The choice functions work from global
// records, so these are reset on both sides of a test.
class DriveChoiceTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    HardwareProfile.DosMajor = 5;
    SystemValues = SystemValuesRecord{};
    DriveChoiceOptions = 0;
    NetworkDriveAccepted = 0;
    ScreenRunState.OneMomentSilent = false;
    // The machine member is constructed before SetUp runs, so the map built here already has drive
    // C.
    Rebuild();
  }
  void TearDown() override {
    DriveMap = {};
    DriveChoiceOptions = 0;
    NetworkDriveAccepted = 0;
    SystemValues = SystemValuesRecord{};
    FieldTest::TearDown();
  }
  void Rebuild() { BuildDriveMap(); }
  // The letter must belong to a drive the machine already has, because its entry is dereferenced:
  // 'D' is entry 3. The map is built anew so that it matches the changed machine.
  void Free(char letter, std::uint64_t bytes) {
    machine.Configure([&](pc::machine::MachineConfig& m) { m.drives[letter - 'A']->freeBytes = bytes; });
    Rebuild();
  }
  // The host folder is named after the letter, which keeps the drives' files apart.
  void Add(char letter, DriveKind kind) {
    machine.AddFixed(letter, std::string(1, letter), kind);
    Rebuild();
  }
  // A word that isn't accepted ends this helper only; the test itself goes on with the failure
  // recorded. A finished choice sets the options back to 0, so they are given again before each
  // call that needs them.
  void Options(std::initializer_list<const char*> words) {
    for (const char* w : words) ASSERT_EQ(ParseDriveOptions(w), 1) << w;
  }
  // The space a menu item shows: what DOS reports, whole clusters.
  static std::string Available(char letter) {
    // DOS numbers drives from 1 here, so 'C' is passed as 3.
    return "(" + std::to_string(GetDriveFreeSpace(static_cast<std::uint8_t>(letter - 'A' + 1))) + " bytes available)";
  }
  // Counts waits, not separate messages: a box that stays up while two keys are read counts twice.
  int Waits(const std::string& text) const {
    int n = 0;
    for (const Cells& w : waits_) n += RowWith(w, text) >= 0;
    return n;
  }
  // The drive menu's rows at the first wait that shows one, as text from their letter on.
  std::vector<std::string> MenuRows(std::size_t wait = 0) const {
    // Looks at one recorded screen, the first unless another index is given; that wait must exist.
    std::vector<std::string> rows;
    for (int r = 0; r < 25; ++r) {
      const std::string text = TextIn(waits_[wait], r, 0, 80);
      const std::size_t at = text.find(":  a ");
      // Cuts from the letter before the colon to the last character that is no blank, box edge or
      // FFh mark. With the colon in column 11 and the last such character in column 40, the length
      // is 40 - 11 + 2 = 31, which is columns 10 to 40.
      if (at != std::string::npos && at > 0) rows.push_back(text.substr(at - 1, text.find_last_not_of(" \xB3\xFF") - at + 2));
    }
    return rows;
  }

  TempMachine machine;
};

TEST_F(DriveChoiceTest, OneFixedDriveWithRequireFixedIsChosenWithoutAMenu) {
  // The floppies show that RequireFixed filters: three drives are present but only C qualifies, so
  // there is nothing to ask.
  machine.AddFloppy('A', {"a"});
  machine.AddFloppy('B', {"b"});
  Rebuild();
  Options({"requirefixed"});
  Keys({});
  ChooseInstallationDrive(0, -1, 3);
  EXPECT_EQ(RunSettings.InstallationDrive, 'C');
  EXPECT_EQ(SystemValues.InstallationDirectory, "C:\\");
  EXPECT_TRUE(waits_.empty());
  EXPECT_EQ(DriveChoiceOptions, 0);

  // The same single candidate now gets a menu, because AllowSingleSelection lets a menu of one row
  // appear. The words also match whatever their case, as the lower-case spelling above shows.
  Options({"RequireFixed", "AllowSingleSelection"});
  Keys({kEnterWord});
  ChooseInstallationDrive(0, -1, 3);
  ASSERT_EQ(waits_.size(), 1u);
  EXPECT_GE(RowWith(waits_[0], "SELECT A DRIVE FOR INSTALLATION"), 0);
  EXPECT_EQ(MenuRows().size(), 1u);
}

TEST_F(DriveChoiceTest, OnePresentDriveBecomesTheInstallationDrive) {
  Keys({});
  ChooseInstallationDrive(0, -1, 3);
  EXPECT_EQ(RunSettings.InstallationDrive, 'C');
  EXPECT_EQ(SystemValues.InstallationDirectory, "C:\\");
  // An installation drive already chosen stays; only the directory's first letter follows it.
  RunSettings.InstallationDrive = 'D';
  SystemValues.InstallationDirectory = "C:\\APP";
  // The machine has no drive D, so this also shows that a drive chosen earlier isn't replaced by
  // the one that is present.
  ChooseInstallationDrive(0, -1, 3);
  EXPECT_EQ(SystemValues.InstallationDirectory, "D:\\APP");
}

TEST_F(DriveChoiceTest, ForcedDriveIsLeftAlone) {
  // With A and C both present a menu would normally come up. The forced flag ends the choice
  // before that, and neither the drive nor the directory is touched.
  RunSettings.InstallationDriveForced = 1;
  RunSettings.InstallationDrive = 'E';
  machine.AddFloppy('A', {"a"});
  Rebuild();
  Keys({});
  ChooseInstallationDrive(0, -1, 3);
  EXPECT_EQ(RunSettings.InstallationDrive, 'E');
  EXPECT_TRUE(SystemValues.InstallationDirectory.empty());
}

TEST_F(DriveChoiceTest, MenuItemsByKindAndOption) {
  machine.AddFloppy('A', {"a"});
  Add('D', DriveKind::kNetwork);
  Add('G', DriveKind::kCdrom);
  // Against the 6000000 bytes asked for below, C is short and D has enough. ShowAdequateDrives
  // therefore drops C, yet it keeps the removable drive A.
  Free('C', 5000000);
  Free('D', 7000000);
  // A CD-ROM drive answers as a network drive does.
  const std::string a = "A:  a removeable drive", g = "G:  a remote fixed drive  " + Available('G');
  const std::string c = "C:  a local fixed drive  " + Available('C'), d = "D:  a remote fixed drive  " + Available('D');
  // The first item is chosen: a drive short of space asks, and "no" keeps it.
  const struct {
    const char* name;
    std::vector<const char*> options;
    std::vector<std::string> rows;
    std::vector<std::uint16_t> answers;  // to the questions about the first drive
  } cases[] = {
      {"every kind but the CD-ROM", {}, {a, c, d}, {kLowerNWord}},
      {"CD-ROM allowed", {"AllowCDROM"}, {a, c, d, g}, {kLowerNWord}},
      {"network only", {"RequireNetwork"}, {d}, {kYWord}},
      {"no network", {"DisallowNetwork"}, {a, c}, {kLowerNWord}},
      {"fixed only", {"RequireFixed", "AllowSingleSelection"}, {c, d}, {kLowerNWord}},
      {"the source drive left out", {"DisallowInstallFromDrive"}, {c, d}, {kLowerNWord}},
      {"adequate drives", {"ShowAdequateDrives"}, {a, d}, {kLowerNWord}},
  };
  // The loop's c hides the string c above, which is already copied into the rows. Each call must
  // clear the options, or one case's words would carry over into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only DisallowInstallFromDrive makes use of this: it takes A out of the menu, while the other
    // cases still list A where its kind is allowed.
    RunSettings.InstallFromDrive = 'A';
    for (const char* o : c.options) ParseDriveOptions(o);
    Keys(Join({{kEnterWord}, c.answers}));
    ChooseInstallationDrive(6000000, -1, 3);
    ASSERT_FALSE(waits_.empty());
    EXPECT_EQ(MenuRows(), c.rows);
    // A key left over means that an expected question never came up. For the network-only case the
    // keys are Enter for D and "y" to its network question; D has enough space, so no second
    // question follows.
    EXPECT_EQ(next_, keys_.size());
    // The first item is chosen; a drive short of space asks, and "no" keeps it.
    EXPECT_EQ(RunSettings.InstallationDrive, c.rows[0][0]);
  }
}

TEST_F(DriveChoiceTest, DriveShortOfSpaceIsGreyedAndAskedAbout) {
  Free('C', 5000000);
  Add('D', DriveKind::kFixed);
  Free('D', 20000000);
  Options({});
  // Enter takes C, which has 5000000 of the 10000000 bytes; "y" asks for another drive and brings
  // the menu back; Down and Enter take D. The waits are therefore menu, question, menu, and menu
  // with D highlighted, which is the screen at index 3.
  Keys({kEnterWord, kLowerYWord, kDownWord, kEnterWord});
  ChooseInstallationDrive(10000000, -1, 3);
  EXPECT_EQ(RunSettings.InstallationDrive, 'D');
  EXPECT_EQ(Waits(kMightNotFit), 1);
  // Greyed (with D highlighted): the letters of C's row in the grey attribute, its FFh mark.
  const Cells& w = waits_[3];
  const int c = RowWith(w, "C:  a local fixed drive");
  const int column = static_cast<int>(TextIn(w, c, 0, 80).find("C:"));
  EXPECT_EQ(AttrIn(w, c, column), 0x37);
  // The row below is D's, drawn in the highlight attribute, which proves that C's grey is not
  // merely the look of an unselected screen.
  EXPECT_EQ(AttrIn(w, c + 1, column), 0xF3);
  EXPECT_EQ(CharIn(w, c, column + 50), 0xFF);
  // The message box's %1: the bytes needed.
  EXPECT_GE(RowWith(w, "You'll need 10000000 bytes of available space"), 0);

  // "No" keeps the drive short of space.
  Keys({kEnterWord, kLowerNWord});
  // The menu opens on C although D was the last choice, so Enter alone picks the drive that is
  // short of space.
  ChooseInstallationDrive(10000000, -1, 3);
  EXPECT_EQ(RunSettings.InstallationDrive, 'C');

  // NoGray: nothing is greyed.
  Options({"NoGray"});
  Keys({kEnterWord, kLowerNWord});
  ChooseInstallationDrive(10000000, -1, 3);
  // Row c is reused from the earlier screen; the drives haven't changed, so C stands in the same
  // row.
  EXPECT_EQ(TextIn(waits_[0], c, 0, 80).find('\xFF'), std::string::npos);
}

TEST_F(DriveChoiceTest, NoSuitableDriveEndsTheRun) {
  Free('C', 5000000);
  // C is the only drive and has half the space needed, so ShowAdequateDrives leaves no candidate
  // at all. The single key dismisses the message before the run ends.
  Options({"ShowAdequateDrives", "RequireFixed", "AllowSingleSelection"});
  Keys({kEnterWord});
  EXPECT_EQ(ExitCodeOf([] { ChooseInstallationDrive(10000000, -1, 3); }), 31);
  EXPECT_EQ(Waits(kNoSuitable), 1);
  RunSettings.ExitCode = 7;
  // An exit code the script has assigned takes the place of the default 31.
  RunSettings.ExitCodeAssigned = 1;
  Options({"ShowAdequateDrives", "RequireFixed", "AllowSingleSelection"});
  Keys({kEnterWord});
  EXPECT_EQ(ExitCodeOf([] { ChooseInstallationDrive(10000000, -1, 3); }), 7);
}

TEST_F(DriveChoiceTest, NetworkDriveAskedOnceAndRememberedByLetter) {
  Add('D', DriveKind::kNetwork);
  Add('E', DriveKind::kNetwork);
  // D is chosen in the menu (the letter ends the menu) and accepted.
  Keys({CharWord('d'), kLowerNWord, CharWord('d'), kYWord});
  ChooseInstallationDrive(0, -1, 3);
  // D is picked twice: the first "no" returns to the menu, and the question is put again for the
  // same letter until it is accepted.
  EXPECT_EQ(Waits(kNetworkQuestion), 2);
  EXPECT_EQ(RunSettings.InstallationDrive, 'D');
  EXPECT_EQ(NetworkDriveAccepted, 'D');
  // A directory on D is not asked about again; one on E is.
  std::string directory = "d:\\app";
  Keys({kEnterWord});
  // The lower-case path still matches the remembered letter 'D', so Enter is the only key needed.
  ChooseInstallationDirectory(directory, 0, -1, 8);
  EXPECT_EQ(Waits(kNetworkQuestion), 0);
  directory = "E:\\APP";
  Keys({kEnterWord, kYWord});
  ChooseInstallationDirectory(directory, 0, -1, 8);
  EXPECT_EQ(Waits(kNetworkQuestion), 1);
  EXPECT_EQ(SystemValues.InstallationDirectory, "E:\\APP");
  // Accepting E in the directory prompt doesn't replace the letter remembered from the menu.
  EXPECT_EQ(NetworkDriveAccepted, 'D');
  EXPECT_TRUE(machine.Exists("E", "APP"));
}

TEST_F(DriveChoiceTest, LocalDriveChosenAcceptsNoNetworkDrive) {
  Add('D', DriveKind::kNetwork);
  Keys({kEnterWord});
  ChooseInstallationDrive(0, -1, 3);
  EXPECT_EQ(RunSettings.InstallationDrive, 'C');
  // Picking local drive C in the menu leaves no letter remembered, so a network path typed
  // afterwards has to be confirmed.
  EXPECT_EQ(NetworkDriveAccepted, 0);
  std::string directory = "D:\\APP";
  Keys({kEnterWord, kYWord});
  ChooseInstallationDirectory(directory, 0, -1, 8);
  EXPECT_EQ(Waits(kNetworkQuestion), 1);
}

TEST_F(DriveChoiceTest, RamDriveQuestion) {
  Add('E', DriveKind::kRam);
  Options({"ConfirmRAM"});
  // The refused RAM drive leads back to the menu, where Enter takes the first item, C.
  Keys({CharWord('e'), kLowerNWord, kEnterWord});
  ChooseInstallationDrive(0, -1, 3);
  EXPECT_EQ(Waits(kRamQuestion), 1);
  EXPECT_EQ(RunSettings.InstallationDrive, 'C');
  // AllowRAM outweighs ConfirmRAM: the letter alone settles the choice, with no key queued for a
  // question.
  Options({"ConfirmRAM", "AllowRAM"});
  Keys({CharWord('e')});
  ChooseInstallationDrive(0, -1, 3);
  EXPECT_EQ(RunSettings.InstallationDrive, 'E');
  Options({"RequireRAM"});
  Keys({kEnterWord});
  ChooseInstallationDrive(0, -1, 3);
  // The menu comes up here with its one row even though AllowSingleSelection isn't given.
  EXPECT_EQ(MenuRows().size(), 1u);
  EXPECT_EQ(RunSettings.InstallationDrive, 'E');
}

TEST_F(DriveChoiceTest, EscapeInTheMenuKeepsTheChoiceAndAsksNothing) {
  // C is short of the 5000 bytes and D is a network drive, so picking either would bring a
  // question. The single wait shows that Escape skips both.
  Free('C', 100);
  Add('D', DriveKind::kNetwork);
  RunSettings.AllowEscape = 1;
  RunSettings.InstallationDrive = 'Q';
  SystemValues.InstallationDirectory = "Q:\\OLD";
  Keys({kEscWord});
  ChooseInstallationDrive(5000, -1, 3);
  EXPECT_EQ(waits_.size(), 1u);
  EXPECT_EQ(RunSettings.InstallationDrive, 'Q');
  EXPECT_EQ(SystemValues.InstallationDirectory, "Q:\\OLD");
  // A depth of -1 means that no window is open, so the menu's window was closed on the way out.
  EXPECT_EQ(WindowStack.Depth, -1);
}

TEST_F(DriveChoiceTest, CtrlXInTheMenuAsksToQuit) {
  machine.AddFloppy('A', {"a"});
  Rebuild();
  // Declining to quit returns to the same menu, and Enter then takes its first item, A. Confirming
  // below ends the run with code 0.
  Keys({kCtrlXWord, kLowerNWord, kEnterWord});
  ChooseInstallationDrive(0, -1, 3);
  EXPECT_GE(RowWith(waits_[1], "Please confirm that you wish to quit installing."), 0);
  EXPECT_EQ(RunSettings.InstallationDrive, 'A');
  Keys({kCtrlXWord, kYWord});
  EXPECT_EQ(ExitCodeOf([] { ChooseInstallationDrive(0, -1, 3); }), 0);
}

TEST_F(DriveChoiceTest, DirectoryRefusals) {
  machine.AddFloppy('A', {"a"});
  Add('D', DriveKind::kNetwork);
  Add('E', DriveKind::kFixed);
  // Most cases need 6000000 bytes: C and D fall short while E has plenty, so "E:\OK" is accepted
  // without a further question.
  Free('C', 5000000);
  Free('D', 1000);
  Free('E', 90000000);
  const struct {
    const char* name;
    std::vector<const char*> options;
    std::string typed;
    std::int32_t required;
    std::string message;
    std::string accepted;                 // typed next, over the refused path
    std::vector<std::uint16_t> answers;  // to the questions it brings
  } cases[] = {
      {"no backslash", {}, "D:", 6000000, kNotAFullPath, "E:\\OK", {}},
      {"absent drive", {}, "Q:\\X", 6000000, "Drive Q isn't present.  Try another?", "E:\\OK", {}},
      {"not a network drive", {"RequireNetwork"}, "C:\\X", 0, "You must install to a network drive.  Please select another.",
       "D:\\OK", {kYWord}},
      // A network drive short of space is told it is a network drive, as the suite has it.
      {"network drive short of space", {"ShowAdequateDrives"}, "D:\\X", 6000000,
       "You cannot install to a network drive.  Please select another.", "E:\\OK", {}},
      {"removable with RequireFixed", {"RequireFixed"}, "A:\\X", 6000000,
       "You must install to a fixed drive.  Please select another.", "E:\\OK", {}},
      {"fixed short of space", {"ShowAdequateDrives"}, "C:\\X", 6000000,
       "You must install to a fixed drive.  Please select another.", "E:\\OK", {}},
      {"little space", {}, "C:\\X", 6000000, "Drive C doesn't have sufficient space.  Continue anyway?", "E:\\OK", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* o : c.options) ParseDriveOptions(o);
    // The refused paths have at most four characters, so after the new path is typed from the
    // start of the field, four deletes are enough to remove whatever is left of the old one.
    std::string directory = c.typed;
    // The refused path, a key for its message ("no" to a question), then the accepted one.
    Keys(Join({{kEnterWord, kLowerNWord, kHomeWord}, TextWords(c.accepted), std::vector<std::uint16_t>(4, kDelWord),
               {kEnterWord}, c.answers}));
    ChooseInstallationDirectory(directory, c.required, -1, 8);
    EXPECT_EQ(Waits(c.message), 1);
    // The string passed in is also the result: it comes back holding the path that was finally
    // accepted, not the one first offered.
    EXPECT_EQ(directory, c.accepted);
    EXPECT_EQ(next_, keys_.size());
  }
}

TEST_F(DriveChoiceTest, DirectoryAcceptedAndMade) {
  Free('C', 5000000);
  std::string directory = "c:\\suite\\data";
  Keys({kEnterWord});
  ChooseInstallationDirectory(directory, 1000, -1, 8);
  // The path is stored in capitals, its letter becomes the installation drive, and both directory
  // levels are made on the host.
  EXPECT_EQ(SystemValues.InstallationDirectory, "C:\\SUITE\\DATA");
  EXPECT_EQ(RunSettings.InstallationDrive, 'C');
  EXPECT_TRUE(machine.Exists("C", "SUITE/DATA"));
  // The prompt: what kind of drive, and the bytes needed.
  EXPECT_GE(RowWith(waits_[0], "PLEASE CHOOSE YOUR INSTALLATION DIRECTORY"), 0);
  EXPECT_GE(RowWith(waits_[0], "(USE A FIXED OR REMOVEABLE DRIVE)"), 0);
  EXPECT_GE(RowWith(waits_[0], "You'll need 1000 bytes"), 0);

  directory = "C:\\LATER";
  // NoCreate stores the path without making the directory, and RequireFixed narrows the kind of
  // drive the prompt names.
  Options({"NoCreate", "RequireFixed"});
  Keys({kEnterWord});
  ChooseInstallationDirectory(directory, 0, -1, 8);
  EXPECT_EQ(SystemValues.InstallationDirectory, "C:\\LATER");
  EXPECT_FALSE(machine.Exists("C", "LATER"));
  EXPECT_GE(RowWith(waits_[0], "(USE A FIXED DRIVE)"), 0);
  EXPECT_EQ(DriveChoiceOptions, 0);
}

TEST_F(DriveChoiceTest, BernoulliStandsInForAFixedDrive) {
  Add('F', DriveKind::kBernoulli);
  Free('F', 9000000);
  // Entry 5 is drive F. The test means something only if the map holds F as removable media, since
  // a drive mapped as fixed would pass RequireFixed without BernoulliAsFixed.
  ASSERT_EQ(DriveMap[5].DriveMedia, kMediaRemovable);
  std::string directory = "F:\\APP";
  Options({"RequireFixed", "BernoulliAsFixed", "ShowAdequateDrives"});
  Keys({kEnterWord});
  ChooseInstallationDirectory(directory, 1000, -1, 8);
  EXPECT_EQ(SystemValues.InstallationDirectory, "F:\\APP");
  // In the menu it is offered as a fixed drive.
  Options({"RequireFixed", "BernoulliAsFixed", "ShowAdequateDrives", "AllowSingleSelection"});
  // C qualifies too and stands first, so F is picked by its letter.
  Keys({CharWord('f')});
  ChooseInstallationDrive(1000, -1, 3);
  EXPECT_EQ(RunSettings.InstallationDrive, 'F');
  EXPECT_GE(RowWith(waits_[0], "F:  a local fixed drive  " + Available('F')), 0);
}

TEST_F(DriveChoiceTest, ForcedDriveOfUnknownMediaIsRefusedWithAMessage) {
  RunSettings.InstallationDriveForced = 1;
  std::string directory = "Q:\\APP";
  // Enter submits the path and a second Enter dismisses the message; then Home and "C" overwrite
  // the first letter only, which turns "Q:\APP" into "C:\APP". The forced flag doesn't spare the
  // directory prompt its check of the drive.
  Keys(Join({{kEnterWord, kEnterWord, kHomeWord}, TextWords("C"), {kEnterWord}}));
  ChooseInstallationDirectory(directory, 0, -1, 8);
  EXPECT_EQ(Waits("Drive Q isn't present.  Try another?"), 1);
  EXPECT_EQ(directory, "C:\\APP");
}

TEST_F(DriveChoiceTest, EscapeInTheDirectoryPromptKeepsTheChoice) {
  RunSettings.AllowEscape = 1;
  SystemValues.InstallationDirectory = "C:\\OLD";
  RunSettings.InstallationDrive = 'C';
  std::string directory = "C:\\NEW";
  Keys({kEscWord});
  ChooseInstallationDirectory(directory, 0, -1, 8);
  EXPECT_EQ(directory, "C:\\NEW");
  EXPECT_EQ(SystemValues.InstallationDirectory, "C:\\OLD");
  EXPECT_FALSE(machine.Exists("C", "NEW"));
  // Leaving with Escape doesn't run the path checks, so no refusal is shown.
  EXPECT_EQ(Waits(kNotAFullPath), 0);
}

// A translation whose drive texts are long: the items stay within their 75 characters, and the
// grey mark still follows them.
TEST_F(DriveChoiceTest, ItemsAreBoundedWhateverTheMessages) {
  std::ifstream in(BRIM_SOURCE_DIR "/data/english.txt");
  std::stringstream source;
  source << in.rdbuf();
  std::string error;
  auto messages = kit::NumberedMessages(kit::ParseCatalogue(source.str()), error);
  ASSERT_TRUE(messages) << error;
  (*messages)[192] = {"a local fixed drive described at a length no box of drives was ever meant to hold"};
  const std::vector<std::uint8_t> bytes = kit::WriteLanguageModule({.messages = *messages}, error);
  ASSERT_FALSE(bytes.empty()) << error;
  // Position in the module's bytes, kept between calls: the reader asks for one buffer after
  // another, and each call hands over the next piece, then 0 once the bytes are used up.
  std::size_t at = 0;
  ASSERT_EQ(ReadLanguageModule(
                [&](std::span<std::uint8_t> buffer) {
                  const std::size_t n = std::min(buffer.size(), bytes.size() - at);
                  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, buffer.begin());
                  at += n;
                  return n;
                },
                LanguageModule),
            0);
  Free('C', 5000000);
  machine.AddFloppy('A', {"a"});
  Rebuild();
  // A is the first item, so Down moves to C; "n" then answers the question about its missing
  // space.
  Keys({kDownWord, kEnterWord, kLowerNWord});
  ChooseInstallationDrive(6000000, -1, 3);
  const Cells& w = waits_[0];
  const int row = RowWith(w, "C:  a local fixed drive described");
  ASSERT_GE(row, 0);
  const int column = static_cast<int>(TextIn(w, row, 0, 80).find("C:"));
  // The letter, colon and two blanks take 4 of the 75 characters, which leaves 71 for the message.
  // It has 81, so its last 10 are cut, along with the free space that would follow.
  EXPECT_EQ(TextIn(w, row, column, 75), "C:  " + (*messages)[192][0].substr(0, 71));
  // The mark sits just past the longest item, at offset 75, where the menu with ordinary messages
  // has it at offset 50.
  EXPECT_EQ(CharIn(w, row, column + 75), 0xFF);
}

TEST(DriveOptions, Words) {
  DriveChoiceOptions = 0;
  const char* words[] = {"AllowNetwork", "AllowRAM", "BernoulliAsFixed", "ConfirmRAM", "DisallowNetwork", "NoGray",
                         "RequireFixed", "RequireNetwork", "RequireRAM", "ShowAdequateDrives", "ShowDrivesWithSpace",
                         "NoCreate", "NoRightsCheck", "AllowCDROM", "DisallowInstallFromDrive", "AllowSingleSelection"};
  // A word's place in the list is its bit number: NoGray, at index 5, must give 32, so the order
  // of the list has to follow the option bits.
  for (int i = 0; i < 16; ++i) {
    DriveChoiceOptions = 0;
    EXPECT_EQ(ParseDriveOptions(words[i]), 1) << words[i];
    EXPECT_EQ(DriveChoiceOptions, 1 << i) << words[i];
  }
  DriveChoiceOptions = 0;
  EXPECT_EQ(ParseDriveOptions("nogray"), 1);
  // Words that are one ending too long or one letter too short are refused, and the mask checked
  // below shows that a refused word leaves the options already set alone.
  EXPECT_EQ(ParseDriveOptions("NoGrayed"), 0);
  EXPECT_EQ(ParseDriveOptions("NoGra"), 0);
  EXPECT_EQ(DriveChoiceOptions, kNoGray);
  // This test has no fixture to clean up after it, so the global mask is cleared here.
  DriveChoiceOptions = 0;
}

}  // namespace
}  // namespace meridune
