// Start-up detection over machine files: video adapters, processors, DOS versions.
#include <string>
#include <vector>

#include "platform/bios/processor.h"
#include "tests/support/machine_fixture.h"

using namespace meridune;

namespace {

constexpr const char* kDrives = "[drive.C]\nroot = \"c\"\n";

// Joins the names of all adapter flags that are set, so a profile with two of them reads "CGA+EGA"
// and matches no row. Each comparison thus also proves that detection set exactly one flag, and an
// empty string would mean none.
std::string Adapter() {
  const HardwareProfileRecord& p = HardwareProfile;
  std::string out;
  auto add = [&](std::uint8_t flag, const char* name) {
    if (flag) out += out.empty() ? name : std::string("+") + name;
  };
  add(p.IsMda, "MDA");
  add(p.IsHgc, "HGC");
  add(p.IsHgcPlus, "HGCPLUS");
  add(p.IsHerculesInColor, "HERCULESINCOLOR");
  add(p.IsCga, "CGA");
  add(p.IsEga, "EGA");
  add(p.IsVga, "VGA");
  add(p.IsMcga, "MCGA");
  add(p.IsPga, "PGA");
  return out;
}

using HardwareDetection = MachineFile;

TEST_F(HardwareDetection, EveryAdapterAndItsRawAnswers) {
  struct Case {
    const char* hardware;
    const char* adapter;
    // 0 for the MDA and the Hercules rows, the InColor card included, and 1 for the others.
    int colour;
  };
  const std::vector<Case> cases = {
      {"video = \"MDA\"", "MDA", 0},
      {"video = \"HGC\"", "HGC", 0},
      {"video = \"HGCPLUS\"", "HGCPLUS", 0},
      {"video = \"INCOLOR\"", "HERCULESINCOLOR", 0},
      {"video = \"HGC\"\nmono_retrace = false", "MDA", 0},
      {"video = \"HGC\"\nhercules_id = \"30\"", "HGC", 0},
      {"video = \"CGA\"", "CGA", 1},
      {"video = \"EGA\"", "EGA", 1},
      {"video = \"VGA\"", "VGA", 1},
      {"video = \"MCGA\"", "MCGA", 1},
      {"video = \"PGA\"", "PGA", 1},
      {"display_combination = \"02\"", "CGA", 1},
      {"display_combination = \"04\"", "EGA", 1},
      {"display_combination = \"05\"", "EGA", 1},
      {"display_combination = \"07\"", "VGA", 1},
      {"display_combination = \"0B\"", "MCGA", 1},
      // MCGA with a digital colour display: the EGA question, which an MCGA leaves unanswered.
      {"video = \"MCGA\"\ndisplay_combination = \"0A\"", "CGA", 1},
      {"display_combination = \"0A\"\nega_information_bh = \"00\"", "EGA", 1},
      {"display_combination = \"01\"\nega_information_bh = \"01\"", "EGA", 1},
      {"display_combination = \"none\"", "EGA", 1},
      {"video = \"CGA\"\ncrt_port = \"3B4\"", "MDA", 0},
  };
  for (const Case& c : cases) {
    // The row's lines must come straight after [hardware]; kDrives opens a section of its own, and
    // anything after it would belong to drive C:.
    Load(std::string("[hardware]\n") + c.hardware + "\n" + kDrives);
    Detect();
    EXPECT_EQ(Adapter(), c.adapter) << c.hardware;
    EXPECT_EQ(HardwareProfile.ColourAdapter, c.colour) << c.hardware;
  }
}

TEST_F(HardwareDetection, ProcessorsWithAndWithoutCoprocessor) {
  // The number is the index of the expected class. 8086 and 8088 share class 0, 80186 and 80188
  // share class 1, so seven models fall into five classes.
  const std::vector<std::pair<const char*, int>> models = {
      {"8086", 0}, {"8088", 0}, {"80186", 1}, {"80188", 1}, {"80286", 2}, {"80386", 3}, {"80486", 4}};
  for (const auto& [model, expected] : models) {
    // The coprocessor is switched independently of the model, so its flag cannot simply follow
    // from the processor class.
    for (bool fpu : {false, true}) {
      Load(std::string("[hardware]\ncpu = \"") + model + "\"\ncoprocessor = " + (fpu ? "true" : "false") +
           "\n" + kDrives);
      // Taken after Load and before Detect, so a difference afterwards can only come from
      // detection.
      std::uint32_t flagsBefore = pc::bios::Flags32();
      Detect();
      const HardwareProfileRecord& p = HardwareProfile;
      // The order has to match the class indexes in the table above: index 3 is the 80386.
      const std::uint8_t classes[] = {p.CpuIs8086, p.CpuIs80186, p.CpuIs80286, p.CpuIs80386, p.CpuIs80486};
      // Checks all five flags, so a processor that is also reported as an older class fails.
      for (int i = 0; i < 5; ++i) EXPECT_EQ(classes[i], i == expected ? 1 : 0) << model << " class " << i;
      EXPECT_EQ(p.HasCoprocessor, fpu ? 1 : 0) << model;
      // The alignment-check test leaves the flags exactly as it found them.
      EXPECT_EQ(pc::bios::Flags32(), flagsBefore) << model;
    }
  }
}

// With control word 0340 the high byte is 03 and a coprocessor is reported. With FFFF it is FF,
// and none is.
TEST_F(HardwareDetection, CoprocessorIsTheControlWordsHighByte) {
  Load(std::string("[hardware]\ncpu = \"80386\"\nfpu_control_word = \"0340\"\n") + kDrives);
  Detect();
  EXPECT_EQ(HardwareProfile.HasCoprocessor, 1);
  Load(std::string("[hardware]\ncpu = \"80386\"\nfpu_control_word = \"FFFF\"\n") + kDrives);
  Detect();
  EXPECT_EQ(HardwareProfile.HasCoprocessor, 0);
}

TEST_F(HardwareDetection, KeyboardAndTraceLines) {
  Load(std::string("[hardware]\nenhanced_keyboard = false\n") + kDrives);
  Detect();
  EXPECT_EQ(HardwareProfile.EnhancedKeyboard, 0);
  // Without the hardware line the machine has an enhanced keyboard, so the two loads cover both
  // answers.
  Load(kDrives);
  // Set after Load and before Detect, since the trace lines are written while detection runs.
  RunSettings.DebugFlags = kTraceStartUp;
  std::string console = Detect();
  EXPECT_EQ(HardwareProfile.EnhancedKeyboard, 1);
  // The whole console is compared, so this fixes the order of the detection steps as well as their
  // wording. A new step that prints a line, or two steps that change places, must be followed
  // here.
  EXPECT_EQ(console,
            "Determining CPU type\nDetermining video adapter type\nDetermining keyboard type\n"
            "Building map of system's disk drives\nAttempting to locate Microsoft Windows\n"
            "Checking for CD-ROM drives\n");
}

TEST_F(HardwareDetection, CdromExtensions) {
  Load(kDrives);
  Detect();
  EXPECT_EQ(HardwareProfile.CdromPresent, 0);
  // No extensions line is needed: a CD-ROM drive in the machine text is enough for detection to
  // find one.
  Load(std::string(kDrives) + "[drive.E]\nkind = \"cdrom\"\nroot = \"cd\"\n");
  Detect();
  EXPECT_EQ(HardwareProfile.CdromPresent, 1);
  // Loaded without a drive: the list stays empty.
  Load(std::string("[dos]\ncdrom_extensions = true\n") + kDrives);
  Detect();
  // The flag stands for a drive that was found, not for the extensions being loaded.
  EXPECT_EQ(HardwareProfile.CdromPresent, 0);
}

TEST_F(HardwareDetection, WindowsDirectoryFromWindir) {
  // With neither windir nor PATH in the environment there is nothing to take or search, and the
  // directory stays empty.
  Load(std::string(kDrives) + "[environment]\nCOMSPEC = 'C:\\COMMAND.COM'\n");
  Detect();
  EXPECT_EQ(HardwareProfile.WindowsDirectory, "");
  Load(std::string(kDrives) + "[environment]\nwindir = 'C:\\WINDOWS'\n");
  Detect();
  // A backslash is added to the value, so callers can append a file name directly.
  EXPECT_EQ(HardwareProfile.WindowsDirectory, "C:\\WINDOWS\\");
}

TEST_F(HardwareDetection, WindowsDirectoryAlongPath) {
  std::filesystem::create_directories(folder + "/c/WIN");
  // The WIN.INI file is what marks a PATH folder as the Windows directory.
  std::ofstream(folder + "/c/WIN/WIN.INI") << "[windows]\r\n";
  std::ofstream(folder + "/c/WIN.INI") << "[windows]\r\n";  // the current directory is not searched
  // C:\DOS comes first and holds no WIN.INI, so the search has to go on to the second entry. That
  // one is written in lower case, while the result comes back in upper case with a closing
  // backslash.
  Load(std::string(kDrives) + "[environment]\nPATH = 'C:\\DOS;c:\\win'\n");
  Detect();
  EXPECT_EQ(HardwareProfile.WindowsDirectory, "C:\\WIN\\");
  // Inside Windows, its own directory wins.
  Load(std::string(kDrives) + "[environment]\nPATH = 'C:\\WIN'\nwindir = 'C:\\WINDOWS'\n");
  Detect();
  // Only the WIN folder was given a WIN.INI in this test, yet windir is taken over it, so the
  // variable is used without looking for that file.
  EXPECT_EQ(HardwareProfile.WindowsDirectory, "C:\\WINDOWS\\");
}

}  // namespace
