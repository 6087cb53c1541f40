/*
 * Binds the three picture descriptor sets to their keys. The general table covers image geometry,
 * field layout and colour coding, while the CDCI and RGBA tables hold what is specific to each
 * kind of pixel. Nothing but the pairing links a member of Set to its key, so a row with the wrong
 * key would read and write a different property.
 */
#include <qorm/mxf/metadata/keys.hpp>
#include <qorm/mxf/metadata/sets/factories.hpp>

namespace qorm {

namespace Keys = MXFStandardKeys;

// The stored, sampled, display and active rectangles each have their own size rows; the last three
// also have X and Y offsets, which the stored one lacks. Stored and sampled list the width first,
// display and active the height, which makes a swapped pair easy to miss. The four active rows
// have no standard primer entry, so twenty-six of the thirty rows resolve through the static tags.
PictureDescriptorFactory::PictureDescriptorFactory()
    : SetFactory(Keys::PictureDescriptor::setKey,
                 {{Set::signalStandard, Keys::PictureDescriptor::signalStandard},
                  {Set::frameLayout, Keys::PictureDescriptor::frameLayout},
                  {Set::storedWidth, Keys::PictureDescriptor::storedWidth},
                  {Set::storedHeight, Keys::PictureDescriptor::storedHeight},
                  {Set::storedF2Offset, Keys::PictureDescriptor::storedF2Offset},
                  {Set::sampledWidth, Keys::PictureDescriptor::sampledWidth},
                  {Set::sampledHeight, Keys::PictureDescriptor::sampledHeight},
                  {Set::sampledXOffset, Keys::PictureDescriptor::sampledXOffset},
                  {Set::sampledYOffset, Keys::PictureDescriptor::sampledYOffset},
                  {Set::displayHeight, Keys::PictureDescriptor::displayHeight},
                  {Set::displayWidth, Keys::PictureDescriptor::displayWidth},
                  {Set::displayXOffset, Keys::PictureDescriptor::displayXOffset},
                  {Set::displayYOffset, Keys::PictureDescriptor::displayYOffset},
                  {Set::activeHeight, Keys::PictureDescriptor::activeHeight},
                  {Set::activeWidth, Keys::PictureDescriptor::activeWidth},
                  {Set::activeXOffset, Keys::PictureDescriptor::activeXOffset},
                  {Set::activeYOffset, Keys::PictureDescriptor::activeYOffset},
                  {Set::displayF2Offset, Keys::PictureDescriptor::displayF2Offset},
                  {Set::aspectRatio, Keys::PictureDescriptor::aspectRatio},
                  {Set::activeFormatDescriptor, Keys::PictureDescriptor::activeFormatDescriptor},
                  {Set::videoLineMap, Keys::PictureDescriptor::videoLineMap},
                  {Set::alphaTransparency, Keys::PictureDescriptor::alphaTransparency},
                  {Set::captureGamma, Keys::PictureDescriptor::captureGamma},
                  {Set::imageAlignmentOffset, Keys::PictureDescriptor::imageAlignmentOffset},
                  {Set::imageStartOffset, Keys::PictureDescriptor::imageStartOffset},
                  {Set::imageEndOffset, Keys::PictureDescriptor::imageEndOffset},
                  {Set::fieldDominance, Keys::PictureDescriptor::fieldDominance},
                  {Set::pictureEssenceCoding, Keys::PictureDescriptor::pictureEssenceCoding},
                  {Set::codingEquations, Keys::PictureDescriptor::codingEquations},
                  {Set::colourPrimaries, Keys::PictureDescriptor::colourPrimaries}}) {}

// All ten keys are in the standard primer. The reference levels and the colour range are
// independent rows that do not follow componentDepth, so whoever changes the depth has to set them
// too: 8-bit video commonly has 16, 235 and 225, and 10-bit video 64, 940 and 897.
CDCIPictureDescriptorFactory::CDCIPictureDescriptorFactory()
    : SetFactory(Keys::CDCIPictureDescriptor::setKey,
                 {{Set::componentDepth, Keys::CDCIPictureDescriptor::componentDepth},
                  {Set::horizontalSubsampling, Keys::CDCIPictureDescriptor::horizontalSubsampling},
                  {Set::verticalSubsampling, Keys::CDCIPictureDescriptor::verticalSubsampling},
                  {Set::colourSiting, Keys::CDCIPictureDescriptor::colourSiting},
                  {Set::reversedByteOrder, Keys::CDCIPictureDescriptor::reversedByteOrder},
                  {Set::paddingBits, Keys::CDCIPictureDescriptor::paddingBits},
                  {Set::alphaSamplingDepth, Keys::CDCIPictureDescriptor::alphaSamplingDepth},
                  {Set::blackReferenceLevel, Keys::CDCIPictureDescriptor::blackReferenceLevel},
                  {Set::whiteReferenceLevel, Keys::CDCIPictureDescriptor::whiteReferenceLevel},
                  {Set::colourRange, Keys::CDCIPictureDescriptor::colourRange}}) {}

// Minimum and maximum levels, for the components and again for alpha, take the place of the black
// and white levels in the CDCI table. There is no depth row, because in MXF the pixel layout
// itself lists the components with their bit depths. paletteLayout does the same for the bytes of
// the palette.
RGBAPictureDescriptorFactory::RGBAPictureDescriptorFactory()
    : SetFactory(Keys::RGBAPictureDescriptor::setKey,
                 {{Set::componentMaxReferenceLevel, Keys::RGBAPictureDescriptor::componentMaxReferenceLevel},
                  {Set::componentMinReferenceLevel, Keys::RGBAPictureDescriptor::componentMinReferenceLevel},
                  {Set::alphaMaxReferenceLevel, Keys::RGBAPictureDescriptor::alphaMaxReferenceLevel},
                  {Set::alphaMinReferenceLevel, Keys::RGBAPictureDescriptor::alphaMinReferenceLevel},
                  {Set::scanningDirection, Keys::RGBAPictureDescriptor::scanningDirection},
                  {Set::pixelLayout, Keys::RGBAPictureDescriptor::pixelLayout},
                  {Set::palette, Keys::RGBAPictureDescriptor::palette},
                  {Set::paletteLayout, Keys::RGBAPictureDescriptor::paletteLayout}}) {}

}  // namespace qorm
