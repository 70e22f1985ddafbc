// Identifiers that rustc normalizes to NFC.
_éx _Å _ậb _ậb _각 _가 _ȫ _क़ _Ωmega _x̀́ _q̣̇ _Å _̈́x _Ǻ _ḍ̇ _ྲྀ _ো _ୋ
'Å 'r#Å r#é
