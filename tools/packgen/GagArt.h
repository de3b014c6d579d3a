#pragma once

#include <QImage>

namespace plumora::packgen {

// The pursuer of the meme family's job chase: a job application form on legs, 400 x 200 pixels,
// transparent around it.
QImage drawJobChaseForm();

// The meme family's arrival: a fire explosion on black, frame `index` of `frameCount` at `size`.
// The ball of flame bursts out, its tongues flicker and it burns down to embers by the end.
QImage drawFireExplosionFrame(int index, int frameCount, QSize size);

} // namespace plumora::packgen
