// The setters behind the screen-settings commands. Each takes the command's argument text (leading
// and trailing blanks do not count) and reports a bad one as a script error.
#pragma once
#include <string>

namespace meridune {

void SetScreenAttr(std::string phrase);      // redraws the main screen
void SetTopLineAttr(std::string phrase);     // seen at the next redraw
void SetBottomLineAttr(std::string phrase);  // seen at the next redraw
void SetAttentionAttr(std::string phrase);
void SetPopupAttr(std::string phrase);
void SetShadowAttr(std::string phrase);
void SetMonoMenuAttr(std::string phrase);
void SetBackgroundChar(std::string hex);     // redraws the main screen
void SetTopLineText(std::string text);       // redraws the frame and titles
void SetBottomLineText(std::string text);    // redraws the frame and titles
void SetMainBorderStyle(std::string word);   // NONE, SINGLE, DOUBLE or WIDE
void SetPopupBorderStyle(std::string word);  // NONE, SINGLE, DOUBLE or WIDE
void SetShadowsOnOff(std::string word);      // on or off
void SetExitMessage(std::string text);

}  // namespace meridune
