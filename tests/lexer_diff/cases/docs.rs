//! Inner line doc with "quotes" and 'ticks' and \backslash
/*! Inner block doc */
/// Outer doc
///Outer without space
//// not a doc comment
/// tab	here
/// unicode é ü 東京 😀 combining é zwj a‍b nbsp  end
/// control  and del 
///
/** block doc */
/**
 * multi-line
 * block doc
 */
/*** not a doc */
/**/
/***/
/*! */
/* nested /* block */ comment */
/** nested /* inner */ doc */
/*!* starts with a star */
fn f() {} /// trailing
