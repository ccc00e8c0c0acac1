#pragma once

// Registers the windows of the lot dialogs, so that the prompts of the voucher engine show them.
void registrarDialogosLotes();
