// The script errors that the engine reports, by number: one name each. The texts are those of
// data/listerrs.txt, which the user sees as 2000 + the number; a test keeps the two in step.
#pragma once

namespace meridune {

inline constexpr int NoDriveLetterError = 5;  // A drive letter must follow the drive value function
inline constexpr int InCaseSyntaxError = 8;  // InCase must be written: InCase <selector> is
inline constexpr int BoxTooWideError = 9;  // The box width is above 76
inline constexpr int UnknownEditOperationError = 10;  // The edit line begins with no known operation word
inline constexpr int FileWordsError = 11;  // The from or to part of the file command is incomplete
inline constexpr int OneCornerError = 12;  // A window corner @xy( was given without the second corner
// Bad @xy( position: a comma, one or two digits or the range is wrong
inline constexpr int BadPositionError = 13;
// COMPLETIONSTATUS must be DONTCARE, UNFINISHED or FINISHED
inline constexpr int CompletionStatusWordError = 33;
inline constexpr int CompletionStatusEqualsError = 35;  // COMPLETIONSTATUS needs an = after it
inline constexpr int UnknownOperatorError = 43;  // Unknown comparison operator in the condition
inline constexpr int CallsTooDeepError = 45;  // Procedure calls are nested more than 50 deep
inline constexpr int EndProcedureOutsideCallError = 46;  // EndProcedure reached outside a procedure call
inline constexpr int DirectoryPathLengthError = 47;  // The path is empty or longer than 65 characters
inline constexpr int ProposalTooLongError = 48;  // The proposed directory is longer than 63 characters
inline constexpr int NoMemberEntriesError = 49;  // The distribution library has no member entries
inline constexpr int NoBlankAfterNameError = 51;  // ENVIRONMENTSTRINGFOR must be followed by white space
inline constexpr int ExitMessageTooLongError = 53;  // The exit message is longer than 76 characters
inline constexpr int FileNotCreatedError = 59;  // The file cannot be created or written
inline constexpr int AppendFileTooLongError = 73;  // The text file is 65,536 bytes or longer
// A member of the distribution library is damaged (bad entry mark)
inline constexpr int DamagedMemberError = 82;
inline constexpr int NotADigitError = 84;  // A number holds a character that is not a digit
inline constexpr int MalformedAssignmentError = 86;  // The assignment needs a variable name and a value
inline constexpr int InvalidDirectoryNameError = 87;  // The value is not a valid directory name
inline constexpr int LogicalValueError = 88;  // A logical value must begin with the yes key or the no key
inline constexpr int WrongVariableKindError = 99;  // The variable is of the wrong type for this command
inline constexpr int SectionSyntaxError = 102;  // InSection needs a section name in [ and ]
// The page file of the library directory cannot be created
inline constexpr int PageFileNotCreatedError = 104;
inline constexpr int DriveIsReadyDriveError = 105;  // DRIVEISREADY needs the letter of a present drive
inline constexpr int BackgroundNotHexError = 106;  // The background character must be one hexadecimal number
inline constexpr int UnknownColourError = 107;  // Unknown colour name
inline constexpr int NotADirectoryError = 108;  // The directory to test for emptiness does not exist
inline constexpr int UnknownMainFrameError = 109;  // Unknown main frame style
inline constexpr int UnknownBoxFrameError = 110;  // Unknown box frame style
inline constexpr int ShadowsNotOnOffError = 111;  // SetShadows needs on or off
inline constexpr int ArithmeticSyntaxError = 113;  // The arithmetic expression is written wrongly
inline constexpr int ArgumentNotValidError = 116;  // An argument is missing or not valid
inline constexpr int CountSyntaxError = 117;  // The line number must be one to three digits
inline constexpr int LetButtonSyntaxError = 118;  // LetButton needs a key, Do and a procedure name
inline constexpr int UnknownKeyNameError = 119;  // Unknown key name (F1 to F10, Esc or CtrlX)
inline constexpr int NoSuchProcedureError = 120;  // LetButton names no procedure of the script
inline constexpr int KeyAlreadyBoundError = 121;  // The key is already bound to a procedure
inline constexpr int LineNumberError = 122;  // DeleteLine needs a line number above 0
inline constexpr int LineTooLongError = 123;  // A line of the text file has 500 characters or more
inline constexpr int MediaClassOfWordsError = 125;  // MEDIACLASSOF needs a drive letter and two more words
inline constexpr int NothingExaminedError = 133;  // A text-file value is used while no file is examined
inline constexpr int NotSupportedError = 134;  // The command or line format is not supported
inline constexpr int DirectoryMissingError = 144;  // DeleteDirectory needs a directory name
inline constexpr int DelayMissingError = 147;  // Delay needs a number of milliseconds
inline constexpr int DoWithoutProcedureError = 149;  // Do needs a procedure name
inline constexpr int EmptyBlockError = 156;  // The GetMenuChoice block holds no choices
inline constexpr int GoToWithoutLabelError = 157;  // GoTo needs a label
inline constexpr int LabelNotFoundError = 158;  // The GoTo label was not found
inline constexpr int CurrentDirectoryUnreadableError = 160;  // The current directory cannot be read
inline constexpr int ArgumentMissingError = 163;  // An argument is missing
inline constexpr int ProcedureWithoutNameError = 164;  // A Procedure statement has no name
// No procedure of that name, or a procedure ran past the end
inline constexpr int ProcedureNotFoundError = 165;
inline constexpr int NoCommandError = 166;  // Run needs a command line
inline constexpr int FileNotReadableError = 171;  // The file cannot be opened for reading
inline constexpr int NoSupportInformationError = 172;  // ForceError without support information
inline constexpr int TextTooLongError = 199;  // The text would be longer than its limit
inline constexpr int LineFunctionError = 200;  // The text-file value function is written wrongly
inline constexpr int TooManyToTextsError = 201;  // More than 512 target directories are queued
inline constexpr int TooManySupportLinesError = 212;  // The support information has more than ten lines
inline constexpr int DriveNotSelectableError = 216;  // The drive cannot be made the current drive
inline constexpr int HeaderQuoteError = 220;  // The header text needs a double quote at each end
inline constexpr int LanguageModuleUnopenableError = 232;  // The language module cannot be opened
inline constexpr int DivisionByZeroError = 234;  // Division by zero
inline constexpr int NoLibraryTagError = 235;  // The distribution library has no [PVM] tag
inline constexpr int StatementTooLongError = 240;  // The statement is longer than 499 characters
inline constexpr int LevelLimitError = 250;  // Script levels are nested more than nine deep
inline constexpr int TooManyScriptsError = 251;  // More than nine scripts are loaded
inline constexpr int ScriptNameTooLongError = 252;  // The script name has 80 characters or more
inline constexpr int MissingArgumentError = 999;  // A message needs an argument that is missing

}  // namespace meridune
