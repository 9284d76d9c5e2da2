#pragma once

// Whether the system's key store is absent altogether (as opposed to refusing or failing one
// operation). Asked only after an operation failed: the application then knows that it must do
// without a stored token for the run.
bool keyStoreMissing();
