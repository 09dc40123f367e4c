// The script commands that draw the main screen or change the screen settings: each hands the
// statement's argument to its setter.
#pragma once

namespace meridune {

void HandleClearScreen();
void HandleGoToXY();
void HandlePopUp();
void HandlePressAnyKey();
void HandleSetAttentionAttrTo();
void HandleSetBackgroundCharTo();
void HandleSetBottomLineAttrTo();
void HandleSetBottomLineTo();
void HandleSetClearScreenOnExit();
void HandleSetExitMessageTo();
void HandleSetMainBorderTo();
void HandleSetMonoMenuAttrTo();
void HandleSetPopupAttrTo();
void HandleSetPopupBorderTo();
void HandleSetScreenAttrTo();
void HandleSetShadowAttrTo();
void HandleSetShadows();
void HandleSetTopLineAttrTo();
void HandleSetTopLineTo();

}  // namespace meridune
