// The annoyances: the AnnoyWare announcement and the seven things it may do to the user.
#pragma once

#include "ui/context.h"

namespace annoy {

// Announces the annoyance, then runs one of the seven, picked at random.
void ShowAnnoyWare(ui::Context& ctx);

void AnnoyingFileList(ui::Context& ctx);
void FindTheMagicPope(ui::Context& ctx);
void AnnoyingWalrus(ui::Context& ctx);
void SuperLongDelay(ui::Context& ctx);
void AnnoyingPoetry(ui::Context& ctx);
void AnnoyingShamelessPlug(ui::Context& ctx);
void AnnoyingCpuRest(ui::Context& ctx);

}  // namespace annoy
