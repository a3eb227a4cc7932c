// Written by `talvo-backend types` from the backend's table catalogue; do not edit.
// Regenerate with `npm run types` after changing the catalogue (CI fails on a difference).

export type Database = {
  public: {
    Tables: {
      schools: {
        Row: {
          id: string
          name: string
          founded_year: number | null
          school_type: string | null
          ownership: string | null
          registration_number: string | null
          motto: string | null
          address: string | null
          city: string | null
          region: string | null
          country: string | null
          phone: string | null
          email: string | null
          website: string | null
          proprietor_name: string | null
          proprietor_phone: string | null
          proprietor_email: string | null
          principal_name: string | null
          principal_phone: string | null
          principal_email: string | null
          logo_url: string | null
          brand_primary: string | null
          brand_accent: string | null
          language_of_instruction: string | null
          grading_scale: string | null
          academic_year_start_month: number | null
          academic_year_end_month: number | null
          student_count_estimate: number | null
          teacher_count_estimate: number | null
          description: string | null
          authorization_doc_url: string | null
          onboarding_step: number | null
          onboarding_completed_at: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          name?: string
          founded_year?: number | null
          school_type?: string | null
          ownership?: string | null
          registration_number?: string | null
          motto?: string | null
          address?: string | null
          city?: string | null
          region?: string | null
          country?: string | null
          phone?: string | null
          email?: string | null
          website?: string | null
          proprietor_name?: string | null
          proprietor_phone?: string | null
          proprietor_email?: string | null
          principal_name?: string | null
          principal_phone?: string | null
          principal_email?: string | null
          logo_url?: string | null
          brand_primary?: string | null
          brand_accent?: string | null
          language_of_instruction?: string | null
          grading_scale?: string | null
          academic_year_start_month?: number | null
          academic_year_end_month?: number | null
          student_count_estimate?: number | null
          teacher_count_estimate?: number | null
          description?: string | null
          authorization_doc_url?: string | null
          onboarding_step?: number | null
          onboarding_completed_at?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          name?: string
          founded_year?: number | null
          school_type?: string | null
          ownership?: string | null
          registration_number?: string | null
          motto?: string | null
          address?: string | null
          city?: string | null
          region?: string | null
          country?: string | null
          phone?: string | null
          email?: string | null
          website?: string | null
          proprietor_name?: string | null
          proprietor_phone?: string | null
          proprietor_email?: string | null
          principal_name?: string | null
          principal_phone?: string | null
          principal_email?: string | null
          logo_url?: string | null
          brand_primary?: string | null
          brand_accent?: string | null
          language_of_instruction?: string | null
          grading_scale?: string | null
          academic_year_start_month?: number | null
          academic_year_end_month?: number | null
          student_count_estimate?: number | null
          teacher_count_estimate?: number | null
          description?: string | null
          authorization_doc_url?: string | null
          onboarding_step?: number | null
          onboarding_completed_at?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: []
      }
      profiles: {
        Row: {
          id: string
          full_name: string | null
          email: string | null
          role: string | null
          school_id: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id: string
          full_name?: string | null
          email?: string | null
          role?: string | null
          school_id?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          full_name?: string | null
          email?: string | null
          role?: string | null
          school_id?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'profiles_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
        ]
      }
      students: {
        Row: {
          id: string
          school_id: string
          first_name: string
          last_name: string
          grade_level: string | null
          status: string
          email: string | null
          phone: string | null
          guardian_name: string | null
          guardian_phone: string | null
          profile_id: string | null
          verification_code: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          first_name: string
          last_name: string
          grade_level?: string | null
          status?: string
          email?: string | null
          phone?: string | null
          guardian_name?: string | null
          guardian_phone?: string | null
          profile_id?: string | null
          verification_code?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          first_name?: string
          last_name?: string
          grade_level?: string | null
          status?: string
          email?: string | null
          phone?: string | null
          guardian_name?: string | null
          guardian_phone?: string | null
          profile_id?: string | null
          verification_code?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'students_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'students_profile_id_fkey'
            columns: ['profile_id']
            isOneToOne: false
            referencedRelation: 'profiles'
            referencedColumns: ['id']
          },
        ]
      }
      teachers: {
        Row: {
          id: string
          school_id: string
          full_name: string
          email: string | null
          phone: string | null
          subject: string | null
          profile_id: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          full_name: string
          email?: string | null
          phone?: string | null
          subject?: string | null
          profile_id?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          full_name?: string
          email?: string | null
          phone?: string | null
          subject?: string | null
          profile_id?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'teachers_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'teachers_profile_id_fkey'
            columns: ['profile_id']
            isOneToOne: false
            referencedRelation: 'profiles'
            referencedColumns: ['id']
          },
        ]
      }
      classes: {
        Row: {
          id: string
          school_id: string
          name: string
          room: string | null
          teacher_id: string | null
          day_of_week: number | null
          start_time: string | null
          end_time: string | null
          subject: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          name: string
          room?: string | null
          teacher_id?: string | null
          day_of_week?: number | null
          start_time?: string | null
          end_time?: string | null
          subject?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          name?: string
          room?: string | null
          teacher_id?: string | null
          day_of_week?: number | null
          start_time?: string | null
          end_time?: string | null
          subject?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'classes_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'classes_teacher_id_fkey'
            columns: ['teacher_id']
            isOneToOne: false
            referencedRelation: 'teachers'
            referencedColumns: ['id']
          },
        ]
      }
      subjects: {
        Row: {
          id: string
          school_id: string
          name: string
          code: string | null
          coefficient: number | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          name: string
          code?: string | null
          coefficient?: number | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          name?: string
          code?: string | null
          coefficient?: number | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'subjects_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
        ]
      }
      class_subjects: {
        Row: {
          id: string
          school_id: string
          class_id: string
          subject_id: string
          teacher_id: string | null
          coefficient: number | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          class_id: string
          subject_id: string
          teacher_id?: string | null
          coefficient?: number | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          class_id?: string
          subject_id?: string
          teacher_id?: string | null
          coefficient?: number | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'class_subjects_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'class_subjects_class_id_fkey'
            columns: ['class_id']
            isOneToOne: false
            referencedRelation: 'classes'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'class_subjects_subject_id_fkey'
            columns: ['subject_id']
            isOneToOne: false
            referencedRelation: 'subjects'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'class_subjects_teacher_id_fkey'
            columns: ['teacher_id']
            isOneToOne: false
            referencedRelation: 'teachers'
            referencedColumns: ['id']
          },
        ]
      }
      academic_years: {
        Row: {
          id: string
          school_id: string
          name: string
          start_date: string | null
          end_date: string | null
          is_current: boolean
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          name: string
          start_date?: string | null
          end_date?: string | null
          is_current?: boolean
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          name?: string
          start_date?: string | null
          end_date?: string | null
          is_current?: boolean
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'academic_years_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
        ]
      }
      terms: {
        Row: {
          id: string
          school_id: string
          academic_year_id: string | null
          name: string
          start_date: string | null
          end_date: string | null
          is_current: boolean
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          academic_year_id?: string | null
          name: string
          start_date?: string | null
          end_date?: string | null
          is_current?: boolean
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          academic_year_id?: string | null
          name?: string
          start_date?: string | null
          end_date?: string | null
          is_current?: boolean
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'terms_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'terms_academic_year_id_fkey'
            columns: ['academic_year_id']
            isOneToOne: false
            referencedRelation: 'academic_years'
            referencedColumns: ['id']
          },
        ]
      }
      enrollments: {
        Row: {
          id: string
          school_id: string
          student_id: string
          class_id: string
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          student_id: string
          class_id: string
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          student_id?: string
          class_id?: string
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'enrollments_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'enrollments_student_id_fkey'
            columns: ['student_id']
            isOneToOne: false
            referencedRelation: 'students'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'enrollments_class_id_fkey'
            columns: ['class_id']
            isOneToOne: false
            referencedRelation: 'classes'
            referencedColumns: ['id']
          },
        ]
      }
      attendance: {
        Row: {
          id: string
          school_id: string
          student_id: string
          class_id: string
          date: string
          status: string
          term_id: string | null
          marked_by: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          student_id: string
          class_id: string
          date: string
          status: string
          term_id?: string | null
          marked_by?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          student_id?: string
          class_id?: string
          date?: string
          status?: string
          term_id?: string | null
          marked_by?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'attendance_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'attendance_student_id_fkey'
            columns: ['student_id']
            isOneToOne: false
            referencedRelation: 'students'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'attendance_class_id_fkey'
            columns: ['class_id']
            isOneToOne: false
            referencedRelation: 'classes'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'attendance_term_id_fkey'
            columns: ['term_id']
            isOneToOne: false
            referencedRelation: 'terms'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'attendance_marked_by_fkey'
            columns: ['marked_by']
            isOneToOne: false
            referencedRelation: 'profiles'
            referencedColumns: ['id']
          },
        ]
      }
      assessment_types: {
        Row: {
          id: string
          school_id: string
          name: string
          weight: number
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          name: string
          weight?: number
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          name?: string
          weight?: number
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'assessment_types_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
        ]
      }
      assessments: {
        Row: {
          id: string
          school_id: string
          class_subject_id: string
          term_id: string | null
          name: string
          kind: string | null
          max_score: number
          weight: number
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          class_subject_id: string
          term_id?: string | null
          name: string
          kind?: string | null
          max_score?: number
          weight?: number
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          class_subject_id?: string
          term_id?: string | null
          name?: string
          kind?: string | null
          max_score?: number
          weight?: number
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'assessments_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'assessments_class_subject_id_fkey'
            columns: ['class_subject_id']
            isOneToOne: false
            referencedRelation: 'class_subjects'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'assessments_term_id_fkey'
            columns: ['term_id']
            isOneToOne: false
            referencedRelation: 'terms'
            referencedColumns: ['id']
          },
        ]
      }
      marks: {
        Row: {
          id: string
          school_id: string
          student_id: string
          score: number | null
          assessment_id: string | null
          class_id: string | null
          subject_id: string | null
          term_id: string | null
          assessment_type_id: string | null
          max_score: number | null
          recorded_by: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          student_id: string
          score?: number | null
          assessment_id?: string | null
          class_id?: string | null
          subject_id?: string | null
          term_id?: string | null
          assessment_type_id?: string | null
          max_score?: number | null
          recorded_by?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          student_id?: string
          score?: number | null
          assessment_id?: string | null
          class_id?: string | null
          subject_id?: string | null
          term_id?: string | null
          assessment_type_id?: string | null
          max_score?: number | null
          recorded_by?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'marks_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'marks_student_id_fkey'
            columns: ['student_id']
            isOneToOne: false
            referencedRelation: 'students'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'marks_assessment_id_fkey'
            columns: ['assessment_id']
            isOneToOne: false
            referencedRelation: 'assessments'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'marks_class_id_fkey'
            columns: ['class_id']
            isOneToOne: false
            referencedRelation: 'classes'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'marks_subject_id_fkey'
            columns: ['subject_id']
            isOneToOne: false
            referencedRelation: 'subjects'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'marks_term_id_fkey'
            columns: ['term_id']
            isOneToOne: false
            referencedRelation: 'terms'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'marks_assessment_type_id_fkey'
            columns: ['assessment_type_id']
            isOneToOne: false
            referencedRelation: 'assessment_types'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'marks_recorded_by_fkey'
            columns: ['recorded_by']
            isOneToOne: false
            referencedRelation: 'profiles'
            referencedColumns: ['id']
          },
        ]
      }
      grade_bands: {
        Row: {
          id: string
          school_id: string
          grade: string
          min_score: number
          max_score: number
          remark: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          grade: string
          min_score: number
          max_score: number
          remark?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          grade?: string
          min_score?: number
          max_score?: number
          remark?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'grade_bands_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
        ]
      }
      announcements: {
        Row: {
          id: string
          school_id: string
          title: string
          body: string
          category: string
          audience: string
          class_id: string | null
          target_role: string | null
          created_by: string | null
          published_at: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          title: string
          body: string
          category?: string
          audience?: string
          class_id?: string | null
          target_role?: string | null
          created_by?: string | null
          published_at?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          title?: string
          body?: string
          category?: string
          audience?: string
          class_id?: string | null
          target_role?: string | null
          created_by?: string | null
          published_at?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'announcements_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'announcements_class_id_fkey'
            columns: ['class_id']
            isOneToOne: false
            referencedRelation: 'classes'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'announcements_created_by_fkey'
            columns: ['created_by']
            isOneToOne: false
            referencedRelation: 'profiles'
            referencedColumns: ['id']
          },
        ]
      }
      fee_items: {
        Row: {
          id: string
          school_id: string
          name: string
          category: string
          amount: number
          class_id: string | null
          term_id: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          name: string
          category?: string
          amount?: number
          class_id?: string | null
          term_id?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          name?: string
          category?: string
          amount?: number
          class_id?: string | null
          term_id?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'fee_items_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'fee_items_class_id_fkey'
            columns: ['class_id']
            isOneToOne: false
            referencedRelation: 'classes'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'fee_items_term_id_fkey'
            columns: ['term_id']
            isOneToOne: false
            referencedRelation: 'terms'
            referencedColumns: ['id']
          },
        ]
      }
      student_fees: {
        Row: {
          id: string
          school_id: string
          student_id: string
          fee_item_id: string | null
          term_id: string | null
          description: string | null
          amount_due: number
          discount_amount: number | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          student_id: string
          fee_item_id?: string | null
          term_id?: string | null
          description?: string | null
          amount_due?: number
          discount_amount?: number | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          student_id?: string
          fee_item_id?: string | null
          term_id?: string | null
          description?: string | null
          amount_due?: number
          discount_amount?: number | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'student_fees_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'student_fees_student_id_fkey'
            columns: ['student_id']
            isOneToOne: false
            referencedRelation: 'students'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'student_fees_fee_item_id_fkey'
            columns: ['fee_item_id']
            isOneToOne: false
            referencedRelation: 'fee_items'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'student_fees_term_id_fkey'
            columns: ['term_id']
            isOneToOne: false
            referencedRelation: 'terms'
            referencedColumns: ['id']
          },
        ]
      }
      invoices: {
        Row: {
          id: string
          school_id: string
          student_id: string
          total: number
          due_date: string | null
          reference: string | null
          issued_at: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          student_id: string
          total?: number
          due_date?: string | null
          reference?: string | null
          issued_at?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          student_id?: string
          total?: number
          due_date?: string | null
          reference?: string | null
          issued_at?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'invoices_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'invoices_student_id_fkey'
            columns: ['student_id']
            isOneToOne: false
            referencedRelation: 'students'
            referencedColumns: ['id']
          },
        ]
      }
      invoice_items: {
        Row: {
          id: string
          school_id: string
          invoice_id: string
          fee_item_id: string | null
          description: string | null
          amount: number
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          invoice_id: string
          fee_item_id?: string | null
          description?: string | null
          amount?: number
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          invoice_id?: string
          fee_item_id?: string | null
          description?: string | null
          amount?: number
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'invoice_items_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'invoice_items_invoice_id_fkey'
            columns: ['invoice_id']
            isOneToOne: false
            referencedRelation: 'invoices'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'invoice_items_fee_item_id_fkey'
            columns: ['fee_item_id']
            isOneToOne: false
            referencedRelation: 'fee_items'
            referencedColumns: ['id']
          },
        ]
      }
      payments: {
        Row: {
          id: string
          school_id: string
          student_id: string
          term_id: string | null
          invoice_id: string | null
          amount: number
          method: string
          paid_at: string | null
          note: string | null
          reference: string | null
          payer_name: string | null
          receipt_number: string | null
          recorded_by: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          student_id: string
          term_id?: string | null
          invoice_id?: string | null
          amount: number
          method: string
          paid_at?: string | null
          note?: string | null
          reference?: string | null
          payer_name?: string | null
          receipt_number?: string | null
          recorded_by?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          student_id?: string
          term_id?: string | null
          invoice_id?: string | null
          amount?: number
          method?: string
          paid_at?: string | null
          note?: string | null
          reference?: string | null
          payer_name?: string | null
          receipt_number?: string | null
          recorded_by?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'payments_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'payments_student_id_fkey'
            columns: ['student_id']
            isOneToOne: false
            referencedRelation: 'students'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'payments_term_id_fkey'
            columns: ['term_id']
            isOneToOne: false
            referencedRelation: 'terms'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'payments_invoice_id_fkey'
            columns: ['invoice_id']
            isOneToOne: false
            referencedRelation: 'invoices'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'payments_recorded_by_fkey'
            columns: ['recorded_by']
            isOneToOne: false
            referencedRelation: 'profiles'
            referencedColumns: ['id']
          },
        ]
      }
      guardians: {
        Row: {
          id: string
          school_id: string
          full_name: string
          email: string | null
          phone: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          full_name: string
          email?: string | null
          phone?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          full_name?: string
          email?: string | null
          phone?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'guardians_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
        ]
      }
      student_guardians: {
        Row: {
          id: string
          school_id: string
          student_id: string
          guardian_id: string
          relationship: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          student_id: string
          guardian_id: string
          relationship?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          student_id?: string
          guardian_id?: string
          relationship?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'student_guardians_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'student_guardians_student_id_fkey'
            columns: ['student_id']
            isOneToOne: false
            referencedRelation: 'students'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'student_guardians_guardian_id_fkey'
            columns: ['guardian_id']
            isOneToOne: false
            referencedRelation: 'guardians'
            referencedColumns: ['id']
          },
        ]
      }
      guardian_links: {
        Row: {
          id: string
          school_id: string
          parent_profile_id: string
          student_id: string
          relationship: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          parent_profile_id: string
          student_id: string
          relationship?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          parent_profile_id?: string
          student_id?: string
          relationship?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'guardian_links_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'guardian_links_parent_profile_id_fkey'
            columns: ['parent_profile_id']
            isOneToOne: false
            referencedRelation: 'profiles'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'guardian_links_student_id_fkey'
            columns: ['student_id']
            isOneToOne: false
            referencedRelation: 'students'
            referencedColumns: ['id']
          },
        ]
      }
      timetable_slots: {
        Row: {
          id: string
          school_id: string
          class_id: string
          subject_id: string | null
          teacher_id: string | null
          term_id: string | null
          day_of_week: number
          start_time: string
          end_time: string
          room: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          class_id: string
          subject_id?: string | null
          teacher_id?: string | null
          term_id?: string | null
          day_of_week: number
          start_time: string
          end_time: string
          room?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          class_id?: string
          subject_id?: string | null
          teacher_id?: string | null
          term_id?: string | null
          day_of_week?: number
          start_time?: string
          end_time?: string
          room?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'timetable_slots_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'timetable_slots_class_id_fkey'
            columns: ['class_id']
            isOneToOne: false
            referencedRelation: 'classes'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'timetable_slots_subject_id_fkey'
            columns: ['subject_id']
            isOneToOne: false
            referencedRelation: 'subjects'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'timetable_slots_teacher_id_fkey'
            columns: ['teacher_id']
            isOneToOne: false
            referencedRelation: 'teachers'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'timetable_slots_term_id_fkey'
            columns: ['term_id']
            isOneToOne: false
            referencedRelation: 'terms'
            referencedColumns: ['id']
          },
        ]
      }
      report_remarks: {
        Row: {
          id: string
          school_id: string
          student_id: string
          term_id: string
          teacher_remark: string | null
          principal_remark: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          student_id: string
          term_id: string
          teacher_remark?: string | null
          principal_remark?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          student_id?: string
          term_id?: string
          teacher_remark?: string | null
          principal_remark?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'report_remarks_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'report_remarks_student_id_fkey'
            columns: ['student_id']
            isOneToOne: false
            referencedRelation: 'students'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'report_remarks_term_id_fkey'
            columns: ['term_id']
            isOneToOne: false
            referencedRelation: 'terms'
            referencedColumns: ['id']
          },
        ]
      }
      messages: {
        Row: {
          id: string
          school_id: string
          sender_id: string
          recipient_id: string | null
          body: string
          thread_type: string | null
          read_at: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          sender_id: string
          recipient_id?: string | null
          body: string
          thread_type?: string | null
          read_at?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          sender_id?: string
          recipient_id?: string | null
          body?: string
          thread_type?: string | null
          read_at?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'messages_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
        ]
      }
      student_invites: {
        Row: {
          id: string
          school_id: string
          student_id: string
          invite_code: string
          kind: string
          relationship: string | null
          created_by: string | null
          expires_at: string
          used_at: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          student_id: string
          invite_code: string
          kind?: string
          relationship?: string | null
          created_by?: string | null
          expires_at: string
          used_at?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          student_id?: string
          invite_code?: string
          kind?: string
          relationship?: string | null
          created_by?: string | null
          expires_at?: string
          used_at?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'student_invites_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'student_invites_student_id_fkey'
            columns: ['student_id']
            isOneToOne: false
            referencedRelation: 'students'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'student_invites_created_by_fkey'
            columns: ['created_by']
            isOneToOne: false
            referencedRelation: 'profiles'
            referencedColumns: ['id']
          },
        ]
      }
      teacher_invites: {
        Row: {
          id: string
          school_id: string
          teacher_id: string
          invite_code: string
          created_by: string | null
          expires_at: string
          used_at: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          teacher_id: string
          invite_code: string
          created_by?: string | null
          expires_at: string
          used_at?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          teacher_id?: string
          invite_code?: string
          created_by?: string | null
          expires_at?: string
          used_at?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'teacher_invites_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'teacher_invites_teacher_id_fkey'
            columns: ['teacher_id']
            isOneToOne: false
            referencedRelation: 'teachers'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'teacher_invites_created_by_fkey'
            columns: ['created_by']
            isOneToOne: false
            referencedRelation: 'profiles'
            referencedColumns: ['id']
          },
        ]
      }
      library_resources: {
        Row: {
          id: string
          school_id: string
          title: string
          description: string | null
          subject: string | null
          grade_level: string | null
          file_url: string
          file_type: string | null
          uploaded_by: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          title: string
          description?: string | null
          subject?: string | null
          grade_level?: string | null
          file_url: string
          file_type?: string | null
          uploaded_by?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          title?: string
          description?: string | null
          subject?: string | null
          grade_level?: string | null
          file_url?: string
          file_type?: string | null
          uploaded_by?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'library_resources_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'library_resources_uploaded_by_fkey'
            columns: ['uploaded_by']
            isOneToOne: false
            referencedRelation: 'profiles'
            referencedColumns: ['id']
          },
        ]
      }
      audit_log: {
        Row: {
          id: string
          school_id: string
          actor_id: string | null
          action: string
          table_name: string
          summary: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          actor_id?: string | null
          action: string
          table_name: string
          summary?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          actor_id?: string | null
          action?: string
          table_name?: string
          summary?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: [
          {
            foreignKeyName: 'audit_log_school_id_fkey'
            columns: ['school_id']
            isOneToOne: false
            referencedRelation: 'schools'
            referencedColumns: ['id']
          },
          {
            foreignKeyName: 'audit_log_actor_id_fkey'
            columns: ['actor_id']
            isOneToOne: false
            referencedRelation: 'profiles'
            referencedColumns: ['id']
          },
        ]
      }
      marketing_leads: {
        Row: {
          id: string
          kind: string
          email: string
          full_name: string | null
          school_name: string | null
          phone: string | null
          source_path: string | null
          locale: string | null
          message: string | null
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          kind: string
          email: string
          full_name?: string | null
          school_name?: string | null
          phone?: string | null
          source_path?: string | null
          locale?: string | null
          message?: string | null
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          kind?: string
          email?: string
          full_name?: string | null
          school_name?: string | null
          phone?: string | null
          source_path?: string | null
          locale?: string | null
          message?: string | null
          created_at?: string
          updated_at?: string
        }
        Relationships: []
      }
      deleted_records: {
        Row: {
          id: string
          school_id: string
          table_name: string
          row_id: string
          created_at: string
          updated_at: string
        }
        Insert: {
          id?: string
          school_id: string
          table_name: string
          row_id: string
          created_at?: string
          updated_at?: string
        }
        Update: {
          id?: string
          school_id?: string
          table_name?: string
          row_id?: string
          created_at?: string
          updated_at?: string
        }
        Relationships: []
      }
    }
    Views: Record<never, never>
    Functions: Record<string, { Args: Record<string, unknown>; Returns: unknown }>
    Enums: Record<never, never>
    CompositeTypes: Record<never, never>
  }
}

type Tables = Database['public']['Tables']
export type TableName = keyof Tables
export type Row<K extends TableName> = Tables[K]['Row']
export type Insert<K extends TableName> = Tables[K]['Insert']
export type Update<K extends TableName> = Tables[K]['Update']
