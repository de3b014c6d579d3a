#pragma once

#include <QImage>

namespace plumora::packgen {

// The pursuer of the meme family's job chase: a job application form on legs, 400 x 200 pixels,
// transparent around it.
QImage drawJobChaseForm();

} // namespace plumora::packgen
