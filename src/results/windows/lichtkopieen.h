#pragma once
// The copies of the arrival statements printed in the results run
// (`kopie_lichtstaat`): one per pool sheet of the organisation in hand, from
// the race stores, on the printer only, all in one print job.

namespace qor {

struct Lijstcontext;

void kopieLichtstaten(Lijstcontext &ctx);

} // namespace qor
