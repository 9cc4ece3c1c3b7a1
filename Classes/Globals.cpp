// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "Globals.h"

int32_t Selected_Charater = 1;
bool isSoundOnOff = false;
bool isMusicOnOff = false;
bool isIphone5 = false;
int32_t Iphone_Pos = 0;
