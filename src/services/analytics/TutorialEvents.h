#pragma once
#include <string>

// The events of the first-start tutorial: its parts with the seconds since it began, the tutorial matches, the first
// steps of the menu tutorials (each remembered, so that a repeat is told apart) and the first choice of a nickname.
namespace Analytics {

void StartTutorial();
void TutorialPart1End();
void TutorialPart2End();
void TutorialPart2p1End();
void TutorialPart2p2End();
void TutorialPart2p3End();
void TutorialPart3End();
void TutorialPart3p1End();
void TutorialPart3p2End();
void TutorialPart3p3End();
void TutorialPart4End();
void TutorialPart5End();
void EndTutorial();

void TutorialMatchFind();
void TutorialMatchIntro();
void TutorialMatchStart();
void TutorialMatchEnteredObjective();
void TutorialMatchPart2();
void TutorialMatchLeftObjective(int count);
void TutorialDied(int count);
void TutorialMatchEnd(bool enteredObjective, bool winner);

void TutorialGotoUpgrade();
void TutorialUpgradeClicked(const std::string& card);
void TutorialUpgradeDone(const std::string& card);
void TutorialGotoEquipSecondary();
void TutorialEquipClicked(const std::string& card);

void ChangeNickname(bool tutorial, const std::string& newName, const std::string& oldName);

} // namespace Analytics
