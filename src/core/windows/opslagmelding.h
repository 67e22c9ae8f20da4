#pragma once
// Closing the shared stores from a window: a store whose pending writes could
// not be written is named in a message (the stores are closed all the same).

namespace qor {

// sluitbasisbestanden() with its failure shown. Returns the outcome.
bool basisbestandenSluiten();
// sluitwedvluchtbestanden() with its failure shown. Returns the outcome.
bool wedvluchtbestandenSluiten();
// sluitallebestanden() with its failure shown. Returns the outcome.
bool allebestandenSluiten();

} // namespace qor
